#include "core/channels/httpdelivery.h"

#include "core/curlglobal.h"

#include <QHostAddress>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <thread>

namespace orvedale {
namespace {

constexpr int kRetries = 3;
constexpr qint64 kLongestRetryAfter = 300;
constexpr qsizetype kKeptAnswerBytes = 64 * 1024;

size_t keepAnswer(char* data, size_t size, size_t count, void* userData) {
    auto* answer = static_cast<HttpAnswer*>(userData);
    const size_t bytes = size * count;
    const qsizetype room = kKeptAnswerBytes - answer->body.size();
    if (room > 0) {
        answer->body.append(data, std::min<qsizetype>(room, qsizetype(bytes)));
    }
    return bytes;
}

size_t readHeader(char* data, size_t size, size_t count, void* userData) {
    auto* answer = static_cast<HttpAnswer*>(userData);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).compare("Retry-After", Qt::CaseInsensitive) == 0) {
        bool number = false;
        const qint64 seconds = line.mid(colon + 1).trimmed().toLongLong(&number);
        if (number && seconds >= 0) {
            answer->retryAfterSeconds = seconds;
        }
    }
    return size * count;
}

int stopWhenAsked(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return stop && static_cast<const StopFlag*>(stop)->load() ? 1 : 0;
}

bool isPrivate(const QHostAddress& address) {
    static const QPair<QHostAddress, int> ranges[] = {
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("fc00::/7")),
        QHostAddress::parseSubnet(QStringLiteral("fe80::/10")),
    };
    return address.isLoopback() ||
           std::any_of(std::begin(ranges), std::end(ranges),
                       [&address](const auto& range) { return address.isInSubnet(range); });
}

bool isWorthAnotherTry(const HttpAnswer& answer) {
    return (answer.status == 0 && !answer.final) || answer.status == 429 || answer.status >= 500;
}

} // namespace

std::optional<QString> addressProblem(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) {
        return QStringLiteral("\"%1\" is not a web address").arg(url);
    }
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return std::nullopt;
    }
    if (scheme != QLatin1String("http")) {
        return QStringLiteral("only http:// and https:// addresses can be used");
    }
    const QString host = parsed.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        isPrivate(QHostAddress(host))) {
        return std::nullopt;
    }
    return QStringLiteral("plain http:// is only for this computer and the local network (a "
                          "loopback or private address); use https:// for %1")
        .arg(host);
}

HttpAnswer sendHttpOnce(const HttpRequest& request, const StopFlag* stop) {
    HttpAnswer answer;
    if (const std::optional<QString> problem = addressProblem(request.url)) {
        answer.failure = *problem;
        answer.final = true;
        return answer;
    }
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.failure = QStringLiteral("the network component could not start");
        return answer;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toUtf8();
    const QByteArray caBundle = request.caBundle.toLocal8Bit();
    // Without "Expect:", curl would wait for a go-ahead before a large body.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    for (const QByteArray& header : request.headers) {
        headers = curl_slist_append(headers, header.constData());
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle.constData());
    }
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (!request.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, readHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<StopFlag*>(stop));

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        answer.status = 0;
        answer.final = result == CURLE_PEER_FAILED_VERIFICATION;
        answer.failure = errorBuffer[0] != '\0' ? QString::fromUtf8(errorBuffer).trimmed()
                                                : QString::fromUtf8(curl_easy_strerror(result));
        return answer;
    }
    answer.status = int(status);
    return answer;
}

Wait stoppableSleep(const StopFlag* stop) {
    return [stop](std::chrono::milliseconds duration) {
        const auto until = std::chrono::steady_clock::now() + duration;
        while (!(stop && stop->load())) {
            const auto left = until - std::chrono::steady_clock::now();
            if (left <= std::chrono::milliseconds(0)) {
                return true;
            }
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                left, std::chrono::milliseconds(100)));
        }
        return false;
    };
}

Delivery deliverHttp(const HttpRequest& request, const Wait& wait, const StopFlag* stop) {
    HttpAnswer answer;
    for (int attempt = 0;; ++attempt) {
        answer = sendHttpOnce(request, stop);
        if (!isWorthAnotherTry(answer) || attempt == kRetries) {
            break;
        }
        const qint64 seconds = answer.retryAfterSeconds.value_or(qint64(2) << attempt);
        if (seconds > kLongestRetryAfter) {
            break;
        }
        if (!wait(std::chrono::seconds(seconds))) {
            break;
        }
    }
    const QString body = QString::fromUtf8(answer.body).left(kAnswerChars);
    if (answer.status == 0) {
        return {false, answer.failure, body};
    }
    const QString status = QStringLiteral("HTTP %1").arg(answer.status);
    return {answer.status >= 200 && answer.status < 300, status, body};
}

} // namespace orvedale
