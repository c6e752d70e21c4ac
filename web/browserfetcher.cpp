#include "web/browserfetcher.h"

#include "core/monitor/pauseseconds.h"
#include "core/monitor/sitecheck.h"
#include "web/browsercontrol.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace orvedale {

BrowserFetcher::BrowserFetcher(BrowserControl& browser, Clock& clock, PageWaitLimits limits)
    : m_browser(browser), m_clock(clock), m_limits(limits) {}

QString BrowserFetcher::fetch(const QString& url) {
    return fetch(url, QString()).text;
}

SelectedText BrowserFetcher::fetch(const QString& url, const QString& selector) {
    const BrowserControl::Awake awake(m_browser);
    m_browser.takeRefusedDownload();
    m_browser.refresh();
    waitForPage();
    m_browser.takeRefusedDownload();
    m_browser.navigate(url);
    waitForPage();
    if (!m_browser.isComplete()) {
        m_browser.stop();
        waitForChange(1000);
    }
    if (m_browser.wasStopped() && !m_browser.hasCommitted()) {
        // The engine turns a download into a broken-off load and reports the download after.
        QString download = m_browser.takeRefusedDownload();
        if (download.isEmpty()) {
            QEventLoop loop;
            QObject::connect(&m_browser, &BrowserControl::downloadRefused, &loop,
                             &QEventLoop::quit);
            QTimer::singleShot(500, &loop, &QEventLoop::quit);
            loop.exec();
            download = m_browser.takeRefusedDownload();
        }
        if (!download.isEmpty()) {
            throw RuntimeError(
                QStringLiteral("%1 is a file to download (%2), not a page").arg(url, download));
        }
        // What shows is still the previous page, which must not be taken for this one.
        // An empty text is not tested.
        return {};
    }
    if (selector.isEmpty()) {
        return {m_browser.bodyText(), {}};
    }
    return selectedTextFrom(m_browser.evaluate(selectorTextScript(selector)), url, selector);
}

void BrowserFetcher::waitForPage() {
    const QDateTime start = wholeSecond(m_clock.now());
    for (;;) {
        QCoreApplication::processEvents();
        const qint64 waited = start.secsTo(wholeSecond(m_clock.now()));
        if (waited > m_limits.settleAfterSeconds && !m_browser.isComplete() &&
            !m_browser.isBusy()) {
            settle();
            return;
        }
        if (m_browser.isComplete() || waited >= m_limits.busyBoundSeconds) {
            return;
        }
        waitForChange(1000);
    }
}

void BrowserFetcher::settle() {
    qint64 first = 1;
    qint64 second = 0;
    while (first != second) {
        first = m_browser.bodyText().size();
        pauseSeconds(m_clock, 1);
        second = m_browser.bodyText().size();
    }
}

// Sleeps in the event loop until the browser's state changes or the time is up.
void BrowserFetcher::waitForChange(int maxMilliseconds) {
    QEventLoop loop;
    QObject::connect(&m_browser, &BrowserControl::stateChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(maxMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace orvedale
