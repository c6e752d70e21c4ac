#include "core/monitor/simplescanfetcher.h"

#include "core/monitor/pagefetcher.h"
#include "core/monitor/textdecoding.h"

#include <QScopedValueRollback>
#include <QUrl>

#include <chrono>

namespace orvedale {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kMostRedirects = 50;

bool isWebScheme(const QUrl& address) {
    return address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https");
}

[[noreturn]] void fail(const QString& url, const QString& reason) {
    throw RuntimeError(QStringLiteral("%1 could not be read: %2").arg(url, reason));
}

// Why a transfer failed, in words that name the page and leave no reason empty.
[[noreturn]] void failTransfer(const QString& url, const RawAnswer& answer,
                               const TransferLimits& limits) {
    switch (answer.ended) {
    case RawAnswer::Ended::OverCap:
        fail(url, QStringLiteral("the page is larger than %1 MiB").arg(limits.bodyCapBytes >> 20));
    case RawAnswer::Ended::OverBound:
        fail(url, QStringLiteral("it took longer than %1 seconds")
                      .arg(limits.boundMilliseconds / 1000.0));
    case RawAnswer::Ended::Stalled:
        throw RuntimeError(QStringLiteral("%1: the server sent nothing for %2 seconds")
                               .arg(url)
                               .arg(limits.stallMilliseconds / 1000.0));
    case RawAnswer::Ended::Normally:
    case RawAnswer::Ended::Failed:
        break;
    }
    if (answer.badEncoding) {
        const QByteArray encoding = answer.contentEncoding.isEmpty() ? "?" : answer.contentEncoding;
        fail(url, QStringLiteral("the server sent a compressed body (Content-Encoding: %1) that is "
                                 "broken or not in that form, so it cannot be unpacked")
                      .arg(QString::fromLatin1(encoding).left(40)));
    }
    QString reason = QString::fromUtf8(answer.failure).trimmed();
    if (reason.endsWith(QLatin1Char(':'))) {
        reason.chop(1);
    }
    fail(url, reason.isEmpty() ? QStringLiteral("the transfer failed") : reason);
}

} // namespace

SimpleScanFetcher::SimpleScanFetcher(TransferLimits limits) : m_limits(limits) {}

RawRead SimpleScanFetcher::read(const QString& url, const PageValidators& sent) {
    QUrl address(url);
    if (!isWebScheme(address)) {
        fail(url, QStringLiteral("Protocol \"%1\" is unknown").arg(address.scheme()));
    }
    const SteadyClock::time_point started = SteadyClock::now();
    for (int redirects = 0;; ++redirects) {
        const QString here = address.toString();
        RawRequest request;
        request.url = address.toEncoded();
        request.capBytes = m_limits.bodyCapBytes;
        request.stallMilliseconds = m_limits.stallMilliseconds;
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - started)
                .count();
        request.boundMilliseconds = int(std::max<qint64>(m_limits.boundMilliseconds - spent, 1));
        const bool asking = !sent.isEmpty() && here == sent.finalUrl;
        if (asking) {
            request.ifNoneMatch = sent.etag;
            request.ifModifiedSince = sent.lastModified;
        }
        const RawAnswer answer = transfer(request);
        if (answer.ended != RawAnswer::Ended::Normally) {
            failTransfer(url, answer, m_limits);
        }
        if (answer.status == 304) {
            if (!asking) {
                fail(url, QStringLiteral("the server answered 304 Not Modified to a request that "
                                         "asked no such question"));
            }
            return {{}, true, sent};
        }
        if (answer.status / 100 == 3 && !answer.location.isEmpty()) {
            const QUrl next(QString::fromUtf8(answer.location));
            if (redirects == kMostRedirects) {
                fail(url, QStringLiteral("too many redirects"));
            }
            if (!isWebScheme(next)) {
                fail(url, QStringLiteral("Protocol \"%1\" is unknown").arg(next.scheme()));
            }
            if (address.scheme() == QLatin1String("https") &&
                next.scheme() == QLatin1String("http")) {
                fail(url, QStringLiteral("Insecure redirect"));
            }
            address = next;
            continue;
        }
        if (answer.status >= 400) {
            const QString reason = answer.reason.isEmpty()
                                       ? QStringLiteral("HTTP %1").arg(answer.status)
                                       : QString::fromLatin1(answer.reason);
            throw RuntimeError(
                QStringLiteral("Error transferring %1 - server replied: %2").arg(here, reason));
        }
        return {decodeResponseBody(answer.contentType, answer.body),
                false,
                {answer.etag, answer.lastModified, here}};
    }
}

RawAnswer SimpleScanFetcher::transfer(const RawRequest& request) {
    // A read started from within a read's wait gets a handle of its own.
    if (m_busy) {
        return RawTransfer().get(request);
    }
    const QScopedValueRollback busy(m_busy, true);
    return m_transfer.get(request);
}

} // namespace orvedale
