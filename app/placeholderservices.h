#pragma once

#include "monitor/sitecheck.h"

namespace orvedale {

// Stand-in until the alerts arrive.
class PendingAlerts final : public AlertDispatch {
public:
    void raiseAlert() override {}
};

} // namespace orvedale
