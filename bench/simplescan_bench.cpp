// Figures for Simple Scan against a keep-alive HTTP server on 127.0.0.1 (a process of its own):
//   time per small page (2 KB) beside bare libcurl on one handle, the curl program given every
//   address at once, and Qt's network stack; receive calls per page (read, recv…, counted by
//   strace when installed); bytes the server sends for 100 reads of an unchanged page that
//   has an ETag, in full and conditional; the memory taken in by an endless body over the cap.
// Usage: orvedale_simplescan_bench [pages]   (default 2000)
#include "core/monitor/simplescanfetcher.h"
#include "core/runtimeerror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orvedale;

namespace {

const std::string kPage = "<html><body>" + std::string(2000, 'p') + "</body></html>";
std::atomic<long long> sentBytes{0};

void sendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        done += size_t(n);
        sentBytes += n;
    }
}

// One connection, kept alive: /page (ETag "v1", 304 when asked with it), /endless (64 KiB
// blocks until the client goes), /bytes (what was sent since the last /bytes).
void serveConnection(int fd) {
    std::string buffer;
    char chunk[8192];
    for (;;) {
        const size_t end = buffer.find("\r\n\r\n");
        if (end == std::string::npos) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) {
                break;
            }
            buffer.append(chunk, size_t(n));
            continue;
        }
        const std::string head = buffer.substr(0, end);
        buffer.erase(0, end + 4);
        const std::string path = head.substr(4, head.find(' ', 4) - 4);
        if (path == "/endless") {
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
            const std::string block(65536, 'e');
            while (::send(fd, block.data(), block.size(), MSG_NOSIGNAL) > 0) {
            }
            break;
        }
        if (path == "/bytes") {
            const std::string count = std::to_string(sentBytes.exchange(0));
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(count.size()) +
                            "\r\n\r\n" + count);
            sentBytes = 0;
            continue;
        }
        if (head.find("If-None-Match: \"v1\"") != std::string::npos) {
            sendAll(fd, "HTTP/1.1 304 Not Modified\r\nETag: \"v1\"\r\n\r\n");
            continue;
        }
        sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nETag: \"v1\"\r\n"
                    "Content-Length: " +
                        std::to_string(kPage.size()) + "\r\n\r\n" + kPage);
    }
    ::close(fd);
}

// Forked before anything starts a thread; returns the child's pid and its port.
pid_t startServer(int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 64);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (;;) {
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd >= 0) {
                std::thread(serveConnection, fd).detach();
            }
        }
    }
    ::close(listener);
    return pid;
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

double perPage(qint64 nanoseconds, int pages) {
    return double(nanoseconds) / pages / 1e6;
}

double simpleScanMs(const QString& url, int pages) {
    SimpleScanFetcher fetcher;
    for (int i = 0; i < 50; ++i) {
        fetcher.fetch(url);
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < pages; ++i) {
        fetcher.fetch(url);
    }
    return perPage(timer.nsecsElapsed(), pages);
}

double bareLibcurlMs(const QString& url, int pages) {
    CURL* curl = curl_easy_init();
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    for (int i = 0; i < 50; ++i) {
        curl_easy_perform(curl);
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < pages; ++i) {
        curl_easy_perform(curl);
    }
    const double ms = perPage(timer.nsecsElapsed(), pages);
    curl_easy_cleanup(curl);
    return ms;
}

// The curl program, every address on one command line (one start, one connection).
double curlProgramMs(const QString& url, int pages) {
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        return -1;
    }
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null")};
    for (int i = 0; i < pages; ++i) {
        arguments << url;
    }
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    curl.start(QStringLiteral("curl"), arguments);
    curl.waitForFinished(-1);
    return perPage(timer.nsecsElapsed(), pages);
}

double qtNetworkMs(const QString& url, int pages) {
    QNetworkAccessManager network;
    const auto one = [&] {
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->readAll();
        reply->deleteLater();
    };
    for (int i = 0; i < 50; ++i) {
        one();
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < pages; ++i) {
        one();
    }
    return perPage(timer.nsecsElapsed(), pages);
}

// Receive calls of a run of this program reading `pages` pages, under strace.
long receiveCalls(const QString& url, int pages) {
    QTemporaryFile counts;
    counts.open();
    QProcess traced;
    traced.start(QStringLiteral("strace"),
                 {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("-o"),
                  counts.fileName(), QStringLiteral("-e"),
                  QStringLiteral("trace=read,readv,recvfrom,recvmsg"),
                  QCoreApplication::applicationFilePath(), QStringLiteral("--read-only"), url,
                  QString::number(pages)});
    traced.waitForFinished(-1);
    long calls = 0;
    for (const QByteArray& line : counts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields.last() != "total" && fields[3].toLong() > 0) {
            calls += fields[3].toLong();
        }
    }
    return calls;
}

long long serverBytes(const QString& base) {
    return SimpleScanFetcher().fetch(base + QStringLiteral("/bytes")).toLongLong();
}

long highWaterKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--read-only") == 0) {
        QCoreApplication app(argc, argv);
        SimpleScanFetcher fetcher;
        for (int i = 0; i < std::atoi(argv[3]); ++i) {
            fetcher.fetch(QString::fromUtf8(argv[2]));
        }
        return 0;
    }
    int port = 0;
    const pid_t server = startServer(port);
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const QString page = base + QStringLiteral("/page");

    const double simple = simpleScanMs(page, pages);
    const double bare = bareLibcurlMs(page, pages);
    const double program = curlProgramMs(page, pages);
    const double qt = qtNetworkMs(page, pages);
    std::printf("Simple Scan, small page (%zu bytes), %d reads:\n", kPage.size(), pages);
    std::printf("  Simple Scan         %.3f ms a page\n", simple);
    std::printf("  libcurl, one handle %.3f ms a page   (Simple Scan %.2fx)\n", bare,
                simple / bare);
    if (program > 0) {
        std::printf("  curl program        %.3f ms a page   (Simple Scan %.2fx)\n", program,
                    simple / program);
    }
    std::printf("  Qt network stack    %.3f ms a page   (Simple Scan %.2fx)\n", qt, simple / qt);

    if (!QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) {
        const long none = receiveCalls(page, 0);
        const long many = receiveCalls(page, 200);
        std::printf("Receive calls (read, readv, recvfrom, recvmsg) a page: %.1f\n",
                    double(many - none) / 200);
    } else {
        std::printf("Receive calls a page: strace is not installed\n");
    }

    serverBytes(base);
    SimpleScanFetcher fetcher;
    for (int i = 0; i < 100; ++i) {
        fetcher.fetch(page);
    }
    const long long full = serverBytes(base);
    PageValidators validators;
    for (int i = 0; i < 100; ++i) {
        validators = fetcher.read(page, validators).validators;
    }
    const long long conditional = serverBytes(base);
    std::printf("Bytes sent for 100 reads of an unchanged page with an ETag: %lld in full, "
                "%lld conditional (%.1f%%)\n",
                full, conditional, 100.0 * double(conditional) / double(full));

    const long before = highWaterKilobytes();
    QString endless;
    try {
        fetcher.fetch(base + QStringLiteral("/endless"));
    } catch (const RuntimeError& error) {
        endless = error.description();
    }
    std::printf("An endless body over the 64 MiB cap: \"%s\"; peak memory grew %.1f MB\n",
                qPrintable(endless.section(QLatin1Char(':'), -1).trimmed()),
                double(highWaterKilobytes() - before) / 1024.0);

    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    return 0;
}
