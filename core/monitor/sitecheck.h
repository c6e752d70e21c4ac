#pragma once

#include "core/runtimeerror.h"
#include "core/sites/siteentry.h"

#include <QString>

#include <optional>

namespace orvedale {

// Reads the page of the loaded entry. `endTick` stops the pass after a message of its own.
struct FetchResult {
    QString text;
    bool endTick = false;
};

class PageFetcher {
public:
    virtual ~PageFetcher() = default;
    // The page at the site's URL, raw or rendered as Simple Scan says, only the selected part
    // when a selector is set in browser mode.
    virtual FetchResult fetch(const SiteOptions& site) = 0;
};

enum class TestOutcome { NoHit, Hit, EndTick };

// The texts a hit was judged on, both normalised: the one it was compared against (none in
// scan-text mode when the position had no earlier check this run) and the one just fetched.
struct HitTexts {
    std::optional<QString> original;
    QString changed;
};

class ChangeTest {
public:
    virtual ~ChangeTest() = default;
    virtual QString normalise(const QString& text, const SiteOptions& options) = 0;
    // Only for a non-empty normalised text; `entry` is the entry's key in the list, which stays
    // with it whatever is added or removed.
    virtual TestOutcome test(const QString& text, int entry, const SiteOptions& options) = 0;
    // The entry left the list: what was kept for it goes.
    virtual void forget(int entry) = 0;
    // The texts of the latest hit, handed over once; nothing when there is no new hit.
    virtual std::optional<HitTexts> takeLastHit() = 0;
};

class TrayRefresh {
public:
    virtual ~TrayRefresh() = default;
    virtual void refreshTray() = 0;
};

class AlertDispatch {
public:
    virtual ~AlertDispatch() = default;
    virtual void raiseAlert() = 0;
};

} // namespace orvedale
