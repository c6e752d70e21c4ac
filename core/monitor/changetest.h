#pragma once

#include "core/changes/hittexts.h"
#include "core/sites/siteentry.h"
#include "core/sites/watchedpage.h"

#include <QString>

#include <optional>

namespace orvedale {

// Quiet: the compared text differs, but the page's rules keep it from alerting; the change is
// recorded. Failed: the page's rules find nothing to judge, so the read counts as failed.
enum class TestOutcome { NoHit, Hit, EndTick, Quiet, Failed };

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

} // namespace orvedale
