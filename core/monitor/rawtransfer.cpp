#include "core/monitor/rawtransfer.h"

#include "core/curlglobal.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace orvedale {

struct RawTransfer::Handle {
    CURL* curl = curl_easy_init();
    ~Handle() { curl_easy_cleanup(curl); }
};

namespace {

using Clock = std::chrono::steady_clock;

struct Transfer {
    const RawRequest& request;
    RawAnswer& answer;
    curl_off_t movedBytes = -1;
    Clock::time_point movedAt = Clock::now();
};

size_t takeBody(char* data, size_t size, size_t count, void* userData) {
    auto* transfer = static_cast<Transfer*>(userData);
    const size_t bytes = size * count;
    QByteArray& body = transfer->answer.body;
    if (body.size() + qint64(bytes) > transfer->request.capBytes) {
        transfer->answer.ended = RawAnswer::Ended::OverCap;
        return 0;
    }
    body.append(data, qsizetype(bytes));
    return bytes;
}

QByteArray headerValue(const QByteArray& line, const char* name) {
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0) {
        return {};
    }
    return line.mid(colon + 1).trimmed();
}

// Each answer's header, the last one's kept (a "100 Continue" or a proxy's comes first).
size_t takeHeader(char* data, size_t size, size_t count, void* userData) {
    auto* answer = static_cast<RawAnswer*>(userData);
    const QByteArray line(data, qsizetype(size * count));
    if (line.startsWith("HTTP/")) {
        *answer = RawAnswer{};
        const QByteArray status = line.trimmed();
        const qsizetype code = status.indexOf(' ');
        const qsizetype phrase = code < 0 ? -1 : status.indexOf(' ', code + 1);
        answer->reason = phrase < 0 ? QByteArray() : status.mid(phrase + 1).trimmed();
        return size * count;
    }
    for (const auto& [name, field] : {std::pair{"Content-Type", &RawAnswer::contentType},
                                      std::pair{"Content-Encoding", &RawAnswer::contentEncoding},
                                      std::pair{"ETag", &RawAnswer::etag},
                                      std::pair{"Last-Modified", &RawAnswer::lastModified}}) {
        const QByteArray value = headerValue(line, name);
        if (!value.isEmpty()) {
            answer->*field = value;
        }
    }
    return size * count;
}

// curl asks at least once a second: a transfer with nothing moving is ended here.
int watchStall(void* userData, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(userData);
    const curl_off_t moved = downloaded + uploaded;
    const Clock::time_point now = Clock::now();
    if (moved != transfer->movedBytes) {
        transfer->movedBytes = moved;
        transfer->movedAt = now;
        return 0;
    }
    if (now - transfer->movedAt >= std::chrono::milliseconds(transfer->request.stallMilliseconds)) {
        transfer->answer.ended = RawAnswer::Ended::Stalled;
        return 1;
    }
    return 0;
}

} // namespace

RawTransfer::RawTransfer() {
    initCurlOnce();
    m_handle = std::make_unique<Handle>();
}

RawTransfer::~RawTransfer() = default;

RawAnswer RawTransfer::get(const RawRequest& request) {
    RawAnswer answer;
    CURL* curl = m_handle->curl;
    if (!curl) {
        answer.ended = RawAnswer::Ended::Failed;
        answer.failure = "the network component could not start";
        return answer;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : {std::pair{"If-None-Match: ", &request.ifNoneMatch},
                                      std::pair{"If-Modified-Since: ", &request.ifModifiedSince}}) {
        if (!value->isEmpty()) {
            QByteArray line(name);
            line += *value;
            headers = curl_slist_append(headers, line.constData());
        }
    }
    Transfer transfer{request, answer};
    curl_easy_reset(curl); // the caches stay; the options are this request's alone
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/5.0");
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, ""); // every encoding this libcurl unpacks
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.stallMilliseconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.boundMilliseconds));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.capBytes));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, takeHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watchStall);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    if (result == CURLE_OK) {
        const char* location = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
            answer.location = location;
        }
        return answer;
    }
    answer.body.clear();
    if (answer.ended != RawAnswer::Ended::Normally) {
        return answer; // the cap or the stall, told by the callbacks
    }
    switch (result) {
    case CURLE_FILESIZE_EXCEEDED:
        answer.ended = RawAnswer::Ended::OverCap;
        return answer;
    case CURLE_OPERATION_TIMEDOUT: {
        // Before a connection, the connection's own time-out, the stall's; after, the bound.
        curl_off_t connected = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
        answer.ended = connected > 0 ? RawAnswer::Ended::OverBound : RawAnswer::Ended::Stalled;
        return answer;
    }
    case CURLE_BAD_CONTENT_ENCODING:
        answer.badEncoding = true;
        break;
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
        if (osError != 0) {
            answer.ended = RawAnswer::Ended::Failed;
            answer.failure = std::strerror(int(osError));
            return answer;
        }
        break;
    }
    default:
        break;
    }
    answer.ended = RawAnswer::Ended::Failed;
    answer.failure = errorBuffer[0] != '\0' ? QByteArray(errorBuffer).trimmed()
                                            : QByteArray(curl_easy_strerror(result));
    return answer;
}

} // namespace orvedale
