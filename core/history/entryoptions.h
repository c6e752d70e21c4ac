#pragma once

#include "core/sites/siteentry.h"

#include <QString>

namespace orvedale {

// The options of an entry, all but its address, as the one text the history keeps them in.
// Equal options give equal texts and different options different ones, so an entry is found
// by its address and this text alone. Not the site-entry text: a TAB in the scan text or the
// selector would make two option sets read alike there.
QString entryOptionsText(const SiteOptions& options);

// The entry at `url` with the options of such a text; an option the text lacks keeps its
// default.
SiteOptions entryOptions(const QString& url, const QString& text);

} // namespace orvedale
