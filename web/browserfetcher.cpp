#include "web/browserfetcher.h"

#include "core/runtimeerror.h"
#include "web/browsercontrol.h"
#include "web/rendererwatch.h"
#include "web/textsignature.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace orvedale {
namespace {

QString sizeText(qint64 bytes) {
    constexpr qint64 kMebibyte = qint64(1) << 20;
    constexpr qint64 kGibibyte = qint64(1) << 30;
    if (bytes % (kGibibyte / 2) == 0) {
        return QStringLiteral("%1 GiB").arg(double(bytes) / double(kGibibyte));
    }
    return QStringLiteral("%1 MiB").arg(bytes / kMebibyte);
}

} // namespace

BrowserFetcher::BrowserFetcher(BrowserControl& browser, PageWaitLimits limits)
    : m_browser(browser), m_limits(limits) {}

QString BrowserFetcher::fetch(const QString& url) {
    return fetch(url, QString()).text;
}

SelectedText BrowserFetcher::fetch(const QString& url, const QString& selector,
                                   const QStringList& removeElements) {
    const BrowserControl::Awake awake(m_browser);
    RendererWatch watch(m_browser, m_limits.memoryCapBytes, m_limits.memoryCheckMilliseconds);
    // The reload of the page held may take a third of the bound and the loads five sixths; the
    // reading of the text gets the rest, less a moment to end a page that does not answer.
    const qint64 bound = m_limits.boundSeconds * 1000;
    const FetchTime time(bound);
    const Fetch fetch{url,
                      selector,
                      removeElements,
                      watch,
                      time,
                      time.at(bound / 3),
                      time.at(bound * 5 / 6),
                      time.at(bound - std::min<qint64>(2000, bound / 10))};
    return fetchWithin(fetch, !std::exchange(m_skipReload, false));
}

SelectedText BrowserFetcher::fetchWithin(const Fetch& fetch, bool reload) {
    m_browser.takeRefusedDownload();
    if (reload) {
        m_browser.refresh();
        waitForPage(fetch, fetch.reload);
        throwIfRendererEnded(fetch);
        m_browser.takeRefusedDownload();
    }
    m_browser.navigate(fetch.url);
    waitForPage(fetch, fetch.load);
    throwIfRendererEnded(fetch);
    if (const QString failure = m_browser.loadFailure(); !failure.isEmpty()) {
        // The engine's own error page is not the page's text.
        throw RuntimeError(QStringLiteral("%1 could not be read: %2").arg(fetch.url, failure));
    }
    if (!m_browser.isComplete()) {
        // Still loading at the bound: the page counts as it stands and is not loaded again.
        m_skipReload = true;
        m_browser.stop();
        const QDeadlineTimer stopped = std::min(fetch.time.after(1000), fetch.read);
        while (!m_browser.isComplete() && !fetch.watch.endReason() && !stopped.hasExpired()) {
            waitForChange(stopped);
        }
        throwIfRendererEnded(fetch);
    }
    if (const LoadState::Phase phase = m_browser.loadState().phase();
        phase == LoadState::Phase::BrokenOff || phase == LoadState::Phase::DownloadRefused) {
        waitForDownload(fetch);
        if (const QString download = m_browser.takeRefusedDownload(); !download.isEmpty()) {
            throw RuntimeError(QStringLiteral("%1 is a file to download (%2), not a page")
                                   .arg(fetch.url, download));
        }
        // What shows is still the previous page, which must not be taken for this one.
        // An empty text is not tested.
        return {};
    }
    waitForQuietText(fetch);
    if (fetch.selector.isEmpty() && fetch.removeElements.isEmpty()) {
        return {readText(fetch), {}};
    }
    std::optional<QVariant> answer =
        m_browser.evaluate(selectorTextScript(fetch.selector, fetch.removeElements), fetch.read);
    throwIfUnanswered(fetch, answer.has_value());
    return selectedTextFrom(*answer, fetch.url, fetch.selector);
}

// Counts whole seconds of the fetch's clock: "more than 27" is 27 to 28 seconds.
void BrowserFetcher::waitForPage(const Fetch& fetch, const QDeadlineTimer& until) {
    const qint64 start = fetch.time.elapsedMilliseconds() / 1000;
    for (;;) {
        QCoreApplication::processEvents();
        if (fetch.watch.wentOverCap() || fetch.watch.endReason()) {
            return;
        }
        const qint64 waited = fetch.time.elapsedMilliseconds() / 1000 - start;
        if (waited > m_limits.settleAfterSeconds && !m_browser.isComplete() &&
            !m_browser.isBusy()) {
            settle(fetch, until);
            return;
        }
        if (m_browser.isComplete() || until.hasExpired()) {
            return;
        }
        waitForChange(until);
    }
}

void BrowserFetcher::settle(const Fetch& fetch, const QDeadlineTimer& until) {
    qint64 first = 1;
    qint64 second = 0;
    while (first != second && !until.hasExpired()) {
        first = readText(fetch).size();
        pauseASecond(fetch, until);
        second = readText(fetch).size();
    }
}

// One to two seconds: until the fetch's clock has passed more than one whole second.
void BrowserFetcher::pauseASecond(const Fetch& fetch, const QDeadlineTimer& until) {
    const qint64 second = fetch.time.elapsedMilliseconds() / 1000;
    const QDeadlineTimer next = std::min(fetch.time.at((second + 2) * 1000), until);
    while (!next.hasExpired()) {
        waitForChange(next);
    }
}

// Called at the load event. Tests the text every quarter second.
void BrowserFetcher::waitForQuietText(const Fetch& fetch) {
    const FetchTime& time = fetch.time;
    const qint64 loadedAt = time.elapsedMilliseconds();
    if (m_limits.latestReadMilliseconds <= 0) {
        return;
    }
    const std::optional<QVariant> still = m_browser.evaluate(stillDocumentScript(), fetch.read);
    throwIfUnanswered(fetch, still.has_value());
    const bool nothingPending = still->toBool();
    const qint64 earliest = loadedAt + (nothingPending ? 0 : m_limits.earliestReadMilliseconds);
    const qint64 quiet =
        nothingPending ? m_limits.stillQuietMilliseconds : m_limits.quietMilliseconds;
    const QDeadlineTimer latest =
        std::min(time.at(loadedAt + m_limits.latestReadMilliseconds), fetch.load);
    const QString script = textSignatureScript(fetch.selector);
    QVariant signature; // none yet: the first answer counts as a change
    qint64 changedAt = loadedAt;
    while (!latest.hasExpired()) {
        std::optional<QVariant> now = m_browser.evaluate(script, fetch.read);
        throwIfUnanswered(fetch, now.has_value());
        if (*now != signature) {
            signature = std::move(*now);
            changedAt = time.elapsedMilliseconds();
        }
        const qint64 readAt = std::max(earliest, changedAt + quiet);
        const qint64 elapsed = time.elapsedMilliseconds();
        if (elapsed >= readAt) {
            return;
        }
        const QDeadlineTimer next = time.at(std::min(readAt, elapsed + 250));
        while (!next.hasExpired()) {
            waitForChange(std::min(next, latest));
            throwIfRendererEnded(fetch);
            if (latest.hasExpired()) {
                return;
            }
        }
    }
}

QString BrowserFetcher::readText(const Fetch& fetch) {
    std::optional<QString> text = m_browser.bodyText(fetch.read);
    throwIfUnanswered(fetch, text.has_value());
    return std::move(*text);
}

void BrowserFetcher::throwIfUnanswered(const Fetch& fetch, bool answered) {
    throwIfRendererEnded(fetch);
    if (!answered) {
        // Its script never yields: only ending its process stops it.
        m_browser.endRenderProcess();
        fail(
            fetch,
            QStringLiteral("the page did not answer within %1 seconds").arg(m_limits.boundSeconds));
    }
}

void BrowserFetcher::throwIfRendererEnded(const Fetch& fetch) {
    if (fetch.watch.wentOverCap()) {
        fail(fetch, QStringLiteral("the page needed more than %1 of memory")
                        .arg(sizeText(m_limits.memoryCapBytes)));
    }
    if (const std::optional<QString>& reason = fetch.watch.endReason()) {
        fail(fetch, QStringLiteral("the page's renderer ended (%1)").arg(*reason));
    }
}

void BrowserFetcher::fail(const Fetch& fetch, const QString& why) {
    m_skipReload = true;
    m_browser.stop();
    // Once the engine has reported the end and the broken-off load, neither can be taken for the
    // next page's.
    while ((!fetch.watch.endReason() || m_browser.isBusy()) && !fetch.time.end().hasExpired()) {
        waitForChange(fetch.time.end());
    }
    throw RuntimeError(QStringLiteral("%1 could not be read: %2").arg(fetch.url, why));
}

// The engine turns a download into a broken-off load and reports the download after.
void BrowserFetcher::waitForDownload(const Fetch& fetch) {
    const QDeadlineTimer reported = std::min(fetch.time.after(500), fetch.read);
    while (m_browser.loadState().phase() == LoadState::Phase::BrokenOff && !reported.hasExpired()) {
        waitForChange(reported);
    }
}

// Sleeps in the event loop until the browser's state changes, its render process ends or the
// time is up.
void BrowserFetcher::waitForChange(const QDeadlineTimer& until, int maxMilliseconds) {
    QEventLoop loop;
    QObject::connect(&m_browser, &BrowserControl::stateChanged, &loop, &QEventLoop::quit);
    QObject::connect(&m_browser, &BrowserControl::renderProcessEnded, &loop, &QEventLoop::quit);
    QTimer::singleShot(int(std::clamp<qint64>(until.remainingTime(), 0, maxMilliseconds)), &loop,
                       &QEventLoop::quit);
    loop.exec();
}

} // namespace orvedale
