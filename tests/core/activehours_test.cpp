#include "core/schedule/activehours.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvedale;

namespace {

constexpr unsigned kMon = 1, kFri = 1 << 4, kSat = 1 << 5, kSun = 1 << 6, kWorkdays = 0x1f;

const QTimeZone& london() {
    static const QTimeZone zone("Europe/London");
    return zone;
}

// Wall time in London, where it is unambiguous.
QDateTime at(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), london());
}

// An instant given in UTC, seen in London: for the hours the clocks skip or repeat.
QDateTime utc(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC).toTimeZone(london());
}

ActiveHours hours(unsigned days, QTime from, QTime to) {
    return ActiveHours{days, from, to};
}

} // namespace

// 2026 in London: Wednesday 18 March, Friday 20 to Monday 23 March; the clocks go forward at
// 01:00 GMT on Sunday 29 March (01:00 to 02:00 local does not exist) and back at 01:00 GMT on
// Sunday 25 October (01:00 to 02:00 local comes twice).
TEST(ActiveHours, TellsWhetherNowIsInsideAWindow) {
    const struct {
        const char* what;
        ActiveHours hours;
        QDateTime now;
        bool in;
    } cases[] = {
        {"midday of a workday", hours(kWorkdays, {8, 0}, {18, 0}), at(3, 18, 12), true},
        {"at the opening", hours(kWorkdays, {8, 0}, {18, 0}), at(3, 18, 8), true},
        {"a minute before it", hours(kWorkdays, {8, 0}, {18, 0}), at(3, 18, 7, 59), false},
        {"at the closing", hours(kWorkdays, {8, 0}, {18, 0}), at(3, 18, 18), false},
        {"a Saturday", hours(kWorkdays, {8, 0}, {18, 0}), at(3, 21, 12), false},
        {"over midnight, the day it starts", hours(kFri, {22, 0}, {6, 0}), at(3, 20, 23), true},
        {"over midnight, the morning after", hours(kFri, {22, 0}, {6, 0}), at(3, 21, 3), true},
        {"over midnight, at its end", hours(kFri, {22, 0}, {6, 0}), at(3, 21, 6), false},
        {"over midnight, the evening before", hours(kFri, {22, 0}, {6, 0}), at(3, 20, 21, 59),
         false},
        {"the morning belongs to the day before", hours(kSat, {22, 0}, {6, 0}), at(3, 21, 3),
         false},
        {"Saturday's own night", hours(kSat, {22, 0}, {6, 0}), at(3, 21, 23), true},
        {"Sunday night into Monday", hours(kSun, {22, 0}, {6, 0}), at(3, 23, 2), true},
        {"Monday night is not Sunday's", hours(kSun, {22, 0}, {6, 0}), at(3, 23, 23), false},
        {"Sunday morning is Saturday's", hours(kSun, {22, 0}, {6, 0}), at(3, 22, 2), false},
        {"Monday's window is not Sunday's", hours(kMon, {22, 0}, {6, 0}), at(3, 22, 23), false},
        {"end before start across the week", hours(kSun | kMon, {20, 0}, {19, 0}),
         at(3, 24, 18, 59), true},

        {"spring: before the skipped start", hours(kSun, {1, 30}, {3, 0}), utc(3, 29, 0, 59),
         false},
        {"spring: a skipped start opens at the jump", hours(kSun, {1, 30}, {3, 0}),
         utc(3, 29, 1, 0), true},
        {"spring: open until its end", hours(kSun, {1, 30}, {3, 0}), utc(3, 29, 1, 59), true},
        {"spring: closed at its end", hours(kSun, {1, 30}, {3, 0}), utc(3, 29, 2, 0), false},
        {"spring: an end in the gap closes at the jump", hours(kSun, {0, 0}, {1, 30}),
         utc(3, 29, 0, 59), true},
        {"spring: after the jump", hours(kSun, {0, 0}, {1, 30}), utc(3, 29, 1, 0), false},
        {"spring: a window swallowed whole opens at the jump", hours(kSun, {1, 15}, {1, 45}),
         utc(3, 29, 1, 0), true},
        {"spring: and lasts as long as on other days", hours(kSun, {1, 15}, {1, 45}),
         utc(3, 29, 1, 29), true},
        {"spring: then closes", hours(kSun, {1, 15}, {1, 45}), utc(3, 29, 1, 30), false},
        {"spring: a night one hour shorter", hours(kSat, {22, 0}, {6, 0}), utc(3, 29, 4, 59), true},
        {"spring: ends at 06:00 summer time", hours(kSat, {22, 0}, {6, 0}), utc(3, 29, 5, 0),
         false},

        {"autumn: inside the first pass of the hour", hours(kSun, {1, 0}, {1, 30}),
         utc(10, 25, 0, 15), true},
        {"autumn: not again in the repeat", hours(kSun, {1, 0}, {1, 30}), utc(10, 25, 1, 15),
         false},
        {"autumn: a start in the hour opens at its first pass", hours(kSun, {1, 30}, {3, 0}),
         utc(10, 25, 0, 30), true},
        {"autumn: not before", hours(kSun, {1, 30}, {3, 0}), utc(10, 25, 0, 29), false},
        {"autumn: and stays open through the repeat", hours(kSun, {1, 30}, {3, 0}),
         utc(10, 25, 1, 10), true},
        {"autumn: a night ending in the hour", hours(kSat, {23, 0}, {1, 30}), utc(10, 25, 0, 0),
         true},
        {"autumn: ends at the first pass", hours(kSat, {23, 0}, {1, 30}), utc(10, 25, 1, 0), false},
        {"autumn: a night one hour longer", hours(kSat, {22, 0}, {6, 0}), utc(10, 25, 5, 59), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWithinActiveHours(c.hours, c.now), c.in)
            << c.what << " at " << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST(ActiveHours, ReadsTheHoursInTheZoneOfTheTimeGiven) {
    const ActiveHours office = hours(kWorkdays, {8, 0}, {18, 0});
    // 07:30 UTC is 08:30 in Paris and 03:30 in New York.
    const QDateTime instant(QDate(2026, 3, 18), QTime(7, 30), Qt::UTC);
    EXPECT_FALSE(isWithinActiveHours(office, instant));
    EXPECT_TRUE(isWithinActiveHours(office, instant.toTimeZone(QTimeZone("Europe/Paris"))));
    EXPECT_FALSE(isWithinActiveHours(office, instant.toTimeZone(QTimeZone("America/New_York"))));
    EXPECT_TRUE(isWithinActiveHours(office, instant.toOffsetFromUtc(3 * 3600)));
    // The clock's own local time, whatever zone this machine is in.
    EXPECT_TRUE(isWithinActiveHours(office, QDateTime(QDate(2026, 3, 18), QTime(9, 0))));
    EXPECT_FALSE(isWithinActiveHours(office, QDateTime(QDate(2026, 3, 18), QTime(19, 0))));
}

TEST(ActiveHours, TellsWhenTheWindowNextOpens) {
    const struct {
        const char* what;
        ActiveHours hours;
        QDateTime now;
        std::optional<QDateTime> opens;
    } cases[] = {
        {"later the same day", hours(kWorkdays, {8, 0}, {18, 0}), at(3, 18, 7), at(3, 18, 8)},
        {"inside: the next one", hours(kWorkdays, {8, 0}, {18, 0}), at(3, 18, 12), at(3, 19, 8)},
        {"over the weekend", hours(kWorkdays, {8, 0}, {18, 0}), at(3, 20, 19), at(3, 23, 8)},
        {"a week on", hours(kFri, {8, 0}, {18, 0}), at(3, 20, 8), at(3, 27, 8)},
        {"a skipped start: at the jump", hours(kSun, {1, 30}, {3, 0}), at(3, 28, 12),
         utc(3, 29, 1, 0)},
        {"a repeated start: its first pass", hours(kSun, {1, 30}, {3, 0}), at(10, 24, 12),
         utc(10, 25, 0, 30)},
        {"no day", hours(0, {8, 0}, {18, 0}), at(3, 18, 7), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> opens = nextOpening(c.hours, c.now);
        EXPECT_EQ(opens, c.opens) << c.what;
        if (opens) {
            EXPECT_EQ(opens->timeZone(), london()) << c.what;
        }
    }
}

TEST(ActiveHours, RefusesHoursThatNeverOpenOrHaveNoLength) {
    const struct {
        ActiveHours hours;
        const char* problemPart; // nullptr: kept
    } cases[] = {
        {hours(kWorkdays, {8, 0}, {18, 0}), nullptr},
        {hours(kSun, {22, 0}, {6, 0}), nullptr},
        {hours(kSun, {0, 0}, {23, 59}), nullptr},
        {hours(kWorkdays, {8, 0}, {8, 0}), "cannot begin and end at the same time"},
        {hours(0, {8, 0}, {18, 0}), "at least one day"},
        {hours(1 << 7, {8, 0}, {18, 0}), "at least one day"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> problem = activeHoursProblem(c.hours);
        if (!c.problemPart) {
            EXPECT_FALSE(problem) << problem->toStdString();
        } else {
            ASSERT_TRUE(problem) << c.problemPart;
            EXPECT_TRUE(problem->contains(QLatin1String(c.problemPart))) << problem->toStdString();
        }
    }
}
