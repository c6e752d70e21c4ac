#pragma once

#include "core/schedule/pageschedule.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvedale {

// The hours are read in the time zone of the QDateTime given (local time for the clock's now),
// and what is returned is in that zone too.
//
// A window opens on each ticked day at the first moment the clocks show `from` or later: in a
// spring-forward gap that is the moment they jump, in a fall-back repeat the first of the two
// moments, so that it never opens twice. It closes the same way at `to`, on that day or, when
// `to` is not after `from`, the next. A window the gap swallowed whole opens at the jump for as
// long as it lasts on other days.

bool isWithinActiveHours(const ActiveHours& hours, const QDateTime& now);

// When a window opens next after `now`; none when no day is ticked.
std::optional<QDateTime> nextOpening(const ActiveHours& hours, const QDateTime& now);

// Why the hours cannot be kept, or nothing when they can.
std::optional<QString> activeHoursProblem(const ActiveHours& hours);

} // namespace orvedale
