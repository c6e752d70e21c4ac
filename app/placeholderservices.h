#pragma once

#include "monitor/sitecheck.h"

namespace orvedale {

// Stand-ins until pages are read, tested and alerted on: a pass loads each ticked
// entry, writes the status line and pauses, and nothing more.
class PendingPageFetcher final : public PageFetcher {
public:
    FetchResult fetch(const QString& url, bool simpleScan) override;
};

class PendingChangeTest final : public ChangeTest {
public:
    QString normalise(const QString& text, const EditorOptions& options) override;
    TestOutcome test(const QString& text, int position, const EditorOptions& options) override;
};

class PendingTray final : public TrayRefresh {
public:
    void refreshTray() override {}
};

class PendingAlerts final : public AlertDispatch {
public:
    void raiseAlert() override {}
};

} // namespace orvedale
