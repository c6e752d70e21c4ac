// Figures for page retrieval against a server on 127.0.0.1 (in a thread of its own):
//   the program's own overhead of a Simple Scan fetch of 100 KB beyond the transfer,
//   a browser-mode fetch with its text of a small page and of a 1 MB page, read a moment after
//   the load (as monitoring does) and at the load event,
//   memory over many passes over 5 pages in each mode (from pass 100 to the last),
//   and for four large pages (a 5 MB page with 2.7 M characters of text, a 12 MB single-page
//   document, a 20 MB page of 400,000 paragraphs and a deflate bomb of 1 GiB inflated) the peak
//   of the render process's own memory (what the memory cap measures), the peak of the whole
//   process tree and the outcome.
// The browser uses a stored profile, as Lumivar does, under a temporary folder.
// Usage: orvedale_retrieval_bench [passes]   (default 1000)
#include "core/monitor/simplescanfetcher.h"
#include "core/runtimeerror.h"
#include "tests/support/engineenvironment.h"
#include "tests/support/httptestserver.h"
#include "web/browsercontrol.h"
#include "web/browserfetcher.h"
#include "web/rendererwatch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <future>
#include <unistd.h>

using namespace orvedale;

namespace {

// Proportional memory of a process (shared pages split among their users), in MB.
double proportionalMegabytes(int pid) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:")) {
            return line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

// Memory of this process and every process below it (the engine's), in MB.
double treeMegabytes() {
    QHash<int, QList<int>> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        if (!numeric) {
            continue;
        }
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        children[fields.value(1).toInt()].append(pid);
    }
    double total = 0;
    QList<int> pending = {int(getpid())};
    while (!pending.isEmpty()) {
        const int pid = pending.takeLast();
        total += proportionalMegabytes(pid);
        pending += children.value(pid);
    }
    return total;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A raw GET of the same resource: what the transfer itself costs.
void rawGet(quint16 port, const QByteArray& path) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.waitForConnected();
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000)) {
        socket.readAll();
    }
}

QByteArray paragraphs(qint64 bytes) {
    QByteArray html = "<html><body>";
    for (int line = 0; html.size() < bytes; ++line) {
        html += "<p>line " + QByteArray::number(line) + " of a large page with some words</p>\n";
    }
    return html + "</body></html>";
}

// 1 GiB of text, sent as about 1 MB with Content-Encoding: deflate (a zlib stream).
QByteArray deflateBomb() {
    QByteArray page = "<html><body><p>";
    page += QByteArray((qint64(1) << 30) - 40, 'a');
    page += "</p></body></html>";
    return qCompress(page, 9).mid(4); // without Qt's length prefix
}

// The median time of `runs` fetches with their text, in ms.
double fetchMilliseconds(BrowserFetcher& fetcher, const QString& url, int runs) {
    fetcher.fetch(url);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fetcher.fetch(url);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// Words of ordinary prose, for pages that read like real ones.
QByteArray words(int count, int seed) {
    static const char* const kWords[] = {
        "the",      "page",     "monitor", "price",   "change",   "section", "value",  "within",
        "document", "browser",  "element", "returns", "defined",  "table",   "number", "request",
        "response", "followed", "user",    "text",    "rendered", "order",   "item",   "list"};
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += kWords[(seed * 7 + i * 13 + i / 5) % 24];
        text += ' ';
    }
    return text;
}

// A long listing, as a shop's or a forum's: about 5 MB of HTML with 2.7 M characters of text.
QByteArray listingPage() {
    QByteArray html = "<html><head><title>Listing</title></head><body><table>\n";
    for (int row = 0; html.size() < 5 * 1000 * 1000; ++row) {
        html += "<tr class=\"row\"><td><a href=\"/item/" + QByteArray::number(row) + "\">Item " +
                QByteArray::number(row) + "</a></td><td class=\"about\">" + words(14, row) +
                "</td><td class=\"price\">£" + QByteArray::number(row % 997) + ".99</td></tr>\n";
    }
    return html + "</table></body></html>";
}

// A long reference manual on one page: about 12 MB of headings, paragraphs and tables.
QByteArray manualPage() {
    QByteArray html = "<html><head><title>Manual</title></head><body>\n";
    for (int section = 1; html.size() < 12 * 1000 * 1000; ++section) {
        html += "<h2 id=\"s" + QByteArray::number(section) + "\">" + QByteArray::number(section) +
                ". " + words(5, section) + "</h2>\n";
        for (int paragraph = 0; paragraph < 4; ++paragraph) {
            html += "<p>" + words(90, section + paragraph) + "</p>\n";
        }
        if (section % 3 == 0) {
            html += "<table><tr><th>Name</th><th>Type</th><th>Default</th><th>Meaning</th></tr>";
            for (int row = 0; row < 8; ++row) {
                html += "<tr><td>field" + QByteArray::number(row) + "</td><td>integer</td><td>" +
                        QByteArray::number(row * section % 100) + "</td><td>" +
                        words(10, row + section) + "</td></tr>";
            }
            html += "</table>\n";
        }
    }
    return html + "</body></html>";
}

// Reads a page while sampling the render process's own memory and the whole tree's; prints
// both peaks and the outcome.
void printPeaks(BrowserControl& browser, BrowserFetcher& fetcher, const QString& url,
                const char* what) {
    double treePeak = treeMegabytes();
    qint64 ownPeak = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        treePeak = std::max(treePeak, treeMegabytes());
        ownPeak = std::max(ownPeak, ownMemoryBytes(browser.renderProcessId()).value_or(0));
    });
    sampler.start(100);
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    try {
        outcome = QStringLiteral("read %1 characters").arg(fetcher.fetch(url).size());
    } catch (const RuntimeError& error) {
        outcome = QStringLiteral("failed: ") + error.description().section(QLatin1String(": "), 1);
    }
    std::printf("%-28s render process's own memory peak %5.0f MiB, whole tree (PSS) %5.0f MB, "
                "%4.1f s, %s\n",
                what, double(ownPeak) / double(1 << 20), treePeak, double(timer.elapsed()) / 1000.0,
                qPrintable(outcome));
}

} // namespace

int main(int argc, char** argv) {
    testing::prepareEngineEnvironment();
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int passes = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::promise<quint16> portPromise;
    QThread* serverThread = QThread::create([&portPromise] {
        testing::HttpTestServer server;
        server.page(QStringLiteral("/100k"),
                    "<html><body>" + QByteArray(100 * 1024, 'x') + "</body></html>");
        server.page(QStringLiteral("/small"), "<html><body><p>A small page</p></body></html>");
        server.page(QStringLiteral("/1m"), paragraphs(1 << 20));
        server.page(QStringLiteral("/listing"), listingPage());
        server.page(QStringLiteral("/manual"), manualPage());
        server.page(QStringLiteral("/20m"), paragraphs(20 << 20));
        // The server writes the content type into its header as it stands.
        server.route(QStringLiteral("/bomb"),
                     {200, "text/html\r\nContent-Encoding: deflate", deflateBomb(), {}, false});
        for (int i = 0; i < 5; ++i) {
            server.page(QStringLiteral("/page%1").arg(i),
                        "<html><body><h1>Page " + QByteArray::number(i) + "</h1><p>" +
                            QByteArray(2000, 'a' + char(i)) + "</p></body></html>");
        }
        portPromise.set_value(server.port());
        QEventLoop loop;
        QObject::connect(QThread::currentThread(), &QThread::finished, &loop, &QEventLoop::quit);
        loop.exec();
    });
    serverThread->start();
    const quint16 port = portPromise.get_future().get();
    const auto url = [port](const char* path) {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
    };

    // Simple Scan overhead.
    SimpleScanFetcher simpleScan;
    std::vector<double> fetchMs;
    std::vector<double> rawMs;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        simpleScan.fetch(url("/100k"));
        fetchMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        rawGet(port, "/100k");
        rawMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf(
        "Simple Scan fetch of 100 KB:    %.2f ms (raw transfer %.2f ms, overhead %.2f ms)\n",
        median(fetchMs), median(rawMs), median(fetchMs) - median(rawMs));

    // Browser mode: both loads and the text, per page.
    BrowserControl browser(QStringLiteral("Orvedale"));
    BrowserFetcher browserFetcher(browser);
    PageWaitLimits atTheLoadEvent;
    atTheLoadEvent.latestReadMilliseconds = 0;
    BrowserFetcher atLoadFetcher(browser, atTheLoadEvent);
    for (const auto& [path, what] : {std::pair{"/small", "small page"}, {"/1m", "1 MB page "}}) {
        std::printf("browser-mode fetch with its text, %s: %.1f ms (read at the load event: "
                    "%.1f ms)\n",
                    what, fetchMilliseconds(browserFetcher, url(path), 10),
                    fetchMilliseconds(atLoadFetcher, url(path), 10));
    }

    // Memory over many passes over 5 pages, before any hostile page; read at the load event,
    // or a thousand passes would take hours. The engine's memory
    // swings with its garbage collection, so each figure is the median of ten passes' ends.
    for (const bool simple : {true, false}) {
        const int early = std::min(100, passes);
        std::vector<double> atEarly;
        std::vector<double> atEnd;
        for (int pass = 1; pass <= passes; ++pass) {
            for (int i = 0; i < 5; ++i) {
                const QString page = url("/page") + QString::number(i);
                if (simple) {
                    simpleScan.fetch(page);
                } else {
                    atLoadFetcher.fetch(page);
                }
            }
            if (pass > early - 10 && pass <= early) {
                atEarly.push_back(treeMegabytes());
            }
            if (pass > passes - 10) {
                atEnd.push_back(treeMegabytes());
            }
        }
        std::printf("%s, %d passes over 5 pages: %.1f MB at pass %d, %.1f MB at pass %d "
                    "(%+.1f %%)\n",
                    simple ? "Simple Scan " : "browser mode", passes, median(atEarly), early,
                    median(atEnd), passes,
                    100.0 * (median(atEnd) - median(atEarly)) / median(atEarly));
    }

    for (const auto& [path, what] : {std::pair{"/listing", "5 MB listing (2.7 M chars):"},
                                     {"/manual", "12 MB one-page manual:"},
                                     {"/20m", "20 MB of paragraphs:"},
                                     {"/bomb", "1 GiB deflate bomb:"}}) {
        printPeaks(browser, browserFetcher, url(path), what);
    }
    serverThread->quit();
    serverThread->wait();
    delete serverThread;
    return 0;
}
