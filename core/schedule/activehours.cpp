#include "core/schedule/activehours.h"

#include <QTimeZone>

#include <algorithm>

namespace orvedale {
namespace {

constexpr unsigned kWeek = 0x7f;
constexpr qint64 kDayMs = 24 * 3600 * 1000;

bool startsOn(const ActiveHours& hours, QDate day) {
    return (hours.days & (1u << (day.dayOfWeek() - 1))) != 0;
}

QDateTime utcAt(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// The first moment from which the clocks of `zone` show `time` on `date` or later.
qint64 wallClock(QDate date, QTime time, const QTimeZone& zone) {
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // The offsets a day either side: those on both sides of any change of the clocks near it.
    const qint64 before = zone.offsetFromUtc(utcAt(wall - kDayMs)) * qint64(1000);
    const qint64 after = zone.offsetFromUtc(utcAt(wall + kDayMs)) * qint64(1000);
    // The larger offset gives the earlier moment: the first of a repeat.
    for (const qint64 offset : {std::max(before, after), std::min(before, after)}) {
        if (zone.offsetFromUtc(utcAt(wall - offset)) * qint64(1000) == offset) {
            return wall - offset;
        }
    }
    // Skipped: the clocks jumped over it. Read with the offset of before the jump, the time
    // lies at or just after the jump (a millisecond on: previousTransition() looks strictly
    // before). A zone that keeps no transitions leaves it read that way.
    const qint64 beforeJump = std::min(before, after);
    const QDateTime jump = zone.previousTransition(utcAt(wall - beforeJump + 1)).atUtc;
    return jump.isValid() ? jump.toMSecsSinceEpoch() : wall - beforeJump;
}

struct Window {
    qint64 opens = 0;
    qint64 closes = 0;
};

Window windowOn(const ActiveHours& hours, QDate day, const QTimeZone& zone) {
    Window window;
    window.opens = wallClock(day, hours.from, zone);
    const bool nextDay = hours.to <= hours.from;
    window.closes = wallClock(nextDay ? day.addDays(1) : day, hours.to, zone);
    if (window.closes <= window.opens) {
        const qint64 length = hours.from.msecsTo(hours.to);
        window.closes = window.opens + (nextDay ? length + kDayMs : length);
    }
    return window;
}

} // namespace

bool isWithinActiveHours(const ActiveHours& hours, const QDateTime& now) {
    const QTimeZone zone = now.timeZone();
    const qint64 at = now.toMSecsSinceEpoch();
    // The next day too: where the clocks go back over midnight, its window opens before the
    // repeated hour of this one.
    for (int offset = -1; offset <= 1; ++offset) {
        const QDate day = now.date().addDays(offset);
        if (startsOn(hours, day)) {
            const Window window = windowOn(hours, day, zone);
            if (window.opens <= at && at < window.closes) {
                return true;
            }
        }
    }
    return false;
}

std::optional<QDateTime> nextOpening(const ActiveHours& hours, const QDateTime& now) {
    if ((hours.days & kWeek) == 0) {
        return std::nullopt;
    }
    const QTimeZone zone = now.timeZone();
    const qint64 at = now.toMSecsSinceEpoch();
    for (int offset = 0; offset <= 7; ++offset) {
        const QDate day = now.date().addDays(offset);
        if (startsOn(hours, day)) {
            const qint64 opens = windowOn(hours, day, zone).opens;
            if (opens > at) {
                return now.addMSecs(opens - at);
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> activeHoursProblem(const ActiveHours& hours) {
    if ((hours.days & kWeek) == 0) {
        return QStringLiteral("The active hours need at least one day.");
    }
    if (hours.from == hours.to) {
        return QStringLiteral("The active hours cannot begin and end at the same time.");
    }
    return std::nullopt;
}

} // namespace orvedale
