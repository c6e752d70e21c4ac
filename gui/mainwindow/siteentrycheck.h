#pragma once

#include "core/sites/siteentry.h"

#include <QString>

#include <optional>

namespace orvedale {

// Why the options cannot go into the site list, or nothing when they can. `refused` begins the
// message ("The site was not added"), `retry` ends it ("add the site again").
std::optional<QString> siteEntryProblem(const SiteOptions& options, const QString& refused,
                                        const QString& retry);

} // namespace orvedale
