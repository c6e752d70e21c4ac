#include "core/monitor/rawtransfer.h"

#include "core/curlglobal.h"
#include "core/monitor/curlloop.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace orvedale {

struct RawTransfer::Handle {
    CURL* curl = curl_easy_init();
    CurlLoop loop; // its connection cache outlives each transfer
    ~Handle() { curl_easy_cleanup(curl); }
};

namespace {

using Clock = std::chrono::steady_clock;

struct Transfer {
    const RawRequest& request;
    RawAnswer& answer;
    Clock::time_point movedAt = Clock::now(); // when a byte of the answer last came
};

size_t takeBody(char* data, size_t size, size_t count, void* userData) {
    auto* transfer = static_cast<Transfer*>(userData);
    transfer->movedAt = Clock::now();
    const size_t bytes = size * count;
    QByteArray& body = transfer->answer.body;
    if (body.size() + qint64(bytes) > transfer->request.capBytes) {
        transfer->answer.ended = RawAnswer::Ended::OverCap;
        return 0;
    }
    // Grown by doubling, but never past the cap: an endless body holds no more than it.
    const qint64 needed = body.size() + qint64(bytes);
    if (needed > body.capacity()) {
        body.reserve(qsizetype(
            std::min(transfer->request.capBytes, std::max(needed, 2 * qint64(body.capacity())))));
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
    auto* transfer = static_cast<Transfer*>(userData);
    transfer->movedAt = Clock::now();
    RawAnswer* answer = &transfer->answer;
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

// Why a transfer that did not end well failed, in the answer's terms.
void noteFailure(CURL* curl, CURLcode result, const char* errorBuffer, RawAnswer& answer) {
    switch (result) {
    case CURLE_FILESIZE_EXCEEDED:
        answer.ended = RawAnswer::Ended::OverCap;
        return;
    case CURLE_OPERATION_TIMEDOUT: {
        // Before a connection, the connection's own time-out, the stall's; after, the bound.
        curl_off_t connected = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
        answer.ended = connected > 0 ? RawAnswer::Ended::OverBound : RawAnswer::Ended::Stalled;
        return;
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
            return;
        }
        break;
    }
    default:
        break;
    }
    answer.ended = RawAnswer::Ended::Failed;
    answer.failure = errorBuffer[0] != '\0' ? QByteArray(errorBuffer).trimmed()
                                            : QByteArray(curl_easy_strerror(result));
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
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);

    const CURLcode result = m_handle->loop.perform(curl, [&transfer] {
        const bool stalled = Clock::now() - transfer.movedAt >=
                             std::chrono::milliseconds(transfer.request.stallMilliseconds);
        if (stalled) {
            transfer.answer.ended = RawAnswer::Ended::Stalled;
        }
        return stalled;
    });
    // The handle outlives this call; nothing of it may point into it.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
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
    if (answer.ended == RawAnswer::Ended::Normally) {
        // Otherwise the cap or the stall, told by the callbacks.
        noteFailure(curl, result, errorBuffer, answer);
    }
    return answer;
}

} // namespace orvedale
