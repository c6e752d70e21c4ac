#pragma once

#include "core/changes/hittexts.h"
#include "core/sites/siteentry.h"

#include <QDateTime>

#include <optional>

namespace orvedale {

// A hit as a value: the page as it was tested, when, and the texts (none when the test kept
// none).
struct Hit {
    SiteOptions page;
    QDateTime at;
    std::optional<HitTexts> texts;
};

} // namespace orvedale
