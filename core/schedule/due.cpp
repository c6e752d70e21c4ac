#include "core/schedule/due.h"

#include "core/schedule/activehours.h"

#include <algorithm>

namespace orvedale {

qint64 intervalSeconds(const CheckInterval& interval) {
    switch (interval.unit) {
    case IntervalUnit::Minutes:
        return interval.every * qint64(60);
    case IntervalUnit::Hours:
        return interval.every * qint64(3600);
    case IntervalUnit::Days:
        return interval.every * qint64(86400);
    }
    return 0;
}

bool isDue(const std::optional<QDateTime>& lastReadStart, const PageSchedule& schedule,
           const QDateTime& now) {
    if (schedule.paused ||
        (schedule.activeHours && !isWithinActiveHours(*schedule.activeHours, now))) {
        return false;
    }
    if (!schedule.interval || !lastReadStart) {
        return true;
    }
    const qint64 since = lastReadStart->msecsTo(now);
    return since < 0 || since >= intervalSeconds(*schedule.interval) * 1000;
}

std::optional<QDateTime> nextCheck(const std::optional<QDateTime>& lastReadStart,
                                   const PageSchedule& schedule, const QDateTime& nextPass) {
    if (schedule.paused) {
        return std::nullopt;
    }
    QDateTime at = nextPass;
    if (schedule.interval && lastReadStart && *lastReadStart <= nextPass) {
        const qint64 wait =
            nextPass.msecsTo(lastReadStart->addSecs(intervalSeconds(*schedule.interval)));
        at = nextPass.addMSecs(std::max<qint64>(wait, 0));
    }
    if (schedule.activeHours && !isWithinActiveHours(*schedule.activeHours, at)) {
        return nextOpening(*schedule.activeHours, at);
    }
    return at;
}

} // namespace orvedale
