#pragma once

#include "core/runtimeerror.h"
#include "core/sites/siteentry.h"
#include "core/sites/watchedpage.h"

#include <QString>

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

} // namespace orvedale
