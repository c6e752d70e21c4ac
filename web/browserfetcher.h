#pragma once

#include "web/fetchtime.h"
#include "web/selectortext.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

namespace orvedale {

class BrowserControl;
class RendererWatch;

struct PageWaitLimits {
    // A page that is idle but still incomplete after this long in one wait is settled instead.
    qint64 settleAfterSeconds = 27;
    // The whole fetch, both loads and the reading of the text, ends within this. A page still
    // loading near its end counts as it stands; one that does not answer fails.
    qint64 boundSeconds = 60;
    // The render process may hold this much memory of its own while a page is read.
    qint64 memoryCapBytes = qint64(3) << 29; // 1.5 GiB
    int memoryCheckMilliseconds = 250;
    // After the load event, the text is read once it has stayed the same this long, but not
    // earlier or later after the load than these: scripts write text late, tickers never stop.
    // The latest zero: read at once.
    qint64 quietMilliseconds = 1000;
    qint64 earliestReadMilliseconds = 2000;
    qint64 latestReadMilliseconds = 10000;
    // A document that nothing can write to later (no script, handler, frame or refresh) is read
    // once its text has stayed the same this long after the load event.
    qint64 stillQuietMilliseconds = 50;
};

// Browser mode: reload what the browser holds, navigate to the page, and take the body's
// rendered text as a person sees it a moment after the page has loaded (or settled), all within
// firm bounds of time and memory.
class BrowserFetcher final : public BrowserReader {
public:
    explicit BrowserFetcher(BrowserControl& browser, PageWaitLimits limits = {});

    // Throws RuntimeError when the page has no body, is a download, does not answer, needs
    // more memory than the cap, or its render process ends.
    QString fetch(const QString& url);
    // With a selector, only the matching elements' text, read as the whole body's would be;
    // without the elements that the selectors of `removeElements` match.
    SelectedText fetch(const QString& url, const QString& selector,
                       const QStringList& removeElements = {});
    SelectedText read(const QString& url, const QString& selector,
                      const QStringList& removeElements) override {
        return fetch(url, selector, removeElements);
    }

private:
    // One fetch: its page, its watch, its clock, and when each of its steps must end.
    struct Fetch {
        QString url;
        QString selector;
        QStringList removeElements;
        RendererWatch& watch;
        FetchTime time;
        QDeadlineTimer reload;
        QDeadlineTimer load;
        QDeadlineTimer read;
    };

    SelectedText fetchWithin(const Fetch& fetch, bool reload);
    void waitForPage(const Fetch& fetch, const QDeadlineTimer& until);
    void settle(const Fetch& fetch, const QDeadlineTimer& until);
    void pauseASecond(const Fetch& fetch, const QDeadlineTimer& until);
    void waitForQuietText(const Fetch& fetch);
    QString readText(const Fetch& fetch);
    void throwIfUnanswered(const Fetch& fetch, bool answered);
    void throwIfRendererEnded(const Fetch& fetch);
    [[noreturn]] void fail(const Fetch& fetch, const QString& why);
    void waitForDownload(const Fetch& fetch);
    void waitForChange(const QDeadlineTimer& until, int maxMilliseconds = 1000);

    BrowserControl& m_browser;
    PageWaitLimits m_limits;
    // After a fetch that ended by a bound, the page it left is not loaded again.
    bool m_skipReload = false;
};

} // namespace orvedale
