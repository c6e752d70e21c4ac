#pragma once

#include <QByteArray>

#include <memory>

namespace orvedale {

// One GET of a raw page, no redirect followed.
struct RawRequest {
    QByteArray url;
    QByteArray ifNoneMatch;     // the server's ETag, as sent
    QByteArray ifModifiedSince; // the server's Last-Modified, as sent
    qint64 capBytes = 0;        // the body, unpacked, may hold no more
    int stallMilliseconds = 0;  // no byte moving this long ends it
    int boundMilliseconds = 0;  // nor may it take longer than this
};

struct RawAnswer {
    enum class Ended { Normally, OverCap, OverBound, Stalled, Failed };
    Ended ended = Ended::Normally;
    QByteArray failure; // curl's reason, when it Failed
    bool badEncoding = false;
    long status = 0;
    QByteArray reason; // the status line's phrase
    QByteArray contentType;
    QByteArray contentEncoding;
    QByteArray etag;
    QByteArray lastModified;
    QByteArray location; // where a redirect points, made absolute
    QByteArray body;
};

// A libcurl handle kept from one page to the next, so that connections, names and TLS
// sessions are reused within a pass. A read waits in a local event loop of the calling thread,
// which goes on meanwhile; one read at a time.
class RawTransfer {
public:
    RawTransfer();
    ~RawTransfer();
    RawTransfer(const RawTransfer&) = delete;
    RawTransfer& operator=(const RawTransfer&) = delete;

    RawAnswer get(const RawRequest& request);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace orvedale
