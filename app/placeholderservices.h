#pragma once

#include "monitor/sitecheck.h"

namespace orvedale {

// Stand-ins until the tray and the alerts arrive.
class PendingTray final : public TrayRefresh {
public:
    void refreshTray() override {}
};

class PendingAlerts final : public AlertDispatch {
public:
    void raiseAlert() override {}
};

} // namespace orvedale
