#pragma once

#include "core/runtimeerror.h"
#include "core/sites/siteentry.h"
#include "core/sites/watchedpage.h"

#include <QDateTime>

#include <QString>

#include <optional>

namespace orvedale {

// Reads an entry's page. `endTick` stops the pass after a message of its own; `notModified`
// is the server's word that the page is as at the read its validators came from.
struct FetchResult {
    QString text;
    bool endTick = false; // the pass ends here, for the reason in `message`
    bool notModified = false;
    PageValidators validators; // a raw read's, for the next
    QString message;
};

class PageFetcher {
public:
    virtual ~PageFetcher() = default;
    // The page at the site's URL, raw or rendered as Simple Scan says, only the selected part
    // when a selector is set in browser mode. A raw read sends `validators` to ask whether the
    // page changed; a browser read never does.
    virtual FetchResult fetch(const SiteOptions& site, const PageValidators& validators) = 0;
};

// Quiet: the compared text differs, but the page's rules keep it from alerting; the change is
// recorded. Failed: the page's rules find nothing to judge, so the read counts as failed.
enum class TestOutcome { NoHit, Hit, EndTick, Quiet, Failed };

// The texts a hit was judged on, both normalised: the one it was compared against (none in
// scan-text mode when the position had no earlier check this run) and the one just fetched.
struct HitTexts {
    std::optional<QString> original;
    QString changed;
};

// One test of a page's text: the outcome, what the page remembers from now on, and on a hit
// (or a quiet change) the texts it was judged on. The message stops the pass on EndTick; it
// says why on Quiet and Failed.
struct TestStep {
    TestOutcome outcome = TestOutcome::NoHit;
    ChangeMemory memory;
    std::optional<HitTexts> hit;
    QString message;
};

class ChangeTest {
public:
    virtual ~ChangeTest() = default;
    virtual QString normalise(const QString& text, const SiteOptions& options) = 0;
    // Only for a non-empty normalised text; `entry` is the page's key in the list, which stays
    // with it whatever is added or removed. Keeping watching, a text found or missing is told
    // when that becomes true, not at every read while it stays so.
    virtual TestStep test(const QString& text, int entry, const WatchedPage& page,
                          bool keepWatching) = 0;
};

// A hit as a value: the page as it was tested, when, and the texts (none when the test kept
// none).
struct Hit {
    SiteOptions page;
    QDateTime at;
    std::optional<HitTexts> texts;
};

class TrayRefresh {
public:
    virtual ~TrayRefresh() = default;
    virtual void refreshTray() = 0;
};

class AlertDispatch {
public:
    virtual ~AlertDispatch() = default;
    virtual void raiseAlert(const Hit& hit) = 0;
};

} // namespace orvedale
