#pragma once

#include "core/sites/watchedpage.h"

namespace orvedale {

// What the user is told of pages that cannot be read (while monitoring keeps watching).
class UnreadableNotices {
public:
    virtual ~UnreadableNotices() = default;
    virtual void tellUnreadable(const SiteOptions& page, const Unreadable& spell) = 0;
    virtual void tellReadableAgain(const SiteOptions& page) = 0;
    // A page became unreadable or readable again, or hit: the tray follows.
    virtual void entriesChanged() = 0;
};

} // namespace orvedale
