#pragma once

#include "core/schedule/pageschedule.h"

#include <QDateTime>

#include <optional>

namespace orvedale {

// A day is 24 hours here, also across a change of the clocks: the interval is elapsed time.
qint64 intervalSeconds(const CheckInterval& interval);

// Whether a pass at `now` reads the page: never while paused or outside its hours; at every pass
// when it has no interval; else when it was never read, or when the interval has passed since
// its last read began (or that read lies ahead of `now`: the clock was set back, and waiting for
// it would take as long). Without state of its own: after a sleep a page overdue by many
// intervals is due once, and again an interval after the read it then gets.
bool isDue(const std::optional<QDateTime>& lastReadStart, const PageSchedule& schedule,
           const QDateTime& now);

// When the page is next read at the earliest, for its tool tip, given when the passes next look
// at the pages; in the zone of `nextPass`. None when it is paused or its hours never open.
std::optional<QDateTime> nextCheck(const std::optional<QDateTime>& lastReadStart,
                                   const PageSchedule& schedule, const QDateTime& nextPass);

} // namespace orvedale
