#include "core/schedule/due.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvedale;

namespace {

const QTimeZone& london() {
    static const QTimeZone zone("Europe/London");
    return zone;
}

// Wednesday 18 March 2026 in London, `seconds` after 12:00.
QDateTime noonPlus(qint64 seconds) {
    return QDateTime(QDate(2026, 3, 18), QTime(12, 0), london()).addSecs(seconds);
}

PageSchedule every(int count, IntervalUnit unit) {
    PageSchedule schedule;
    schedule.interval = CheckInterval{count, unit};
    return schedule;
}

PageSchedule paused(PageSchedule schedule) {
    schedule.paused = true;
    return schedule;
}

PageSchedule within(PageSchedule schedule, QTime from, QTime to) {
    schedule.activeHours = ActiveHours{0x7f, from, to};
    return schedule;
}

constexpr qint64 kMinute = 60, kHour = 3600, kDay = 86400;

} // namespace

TEST(Due, IntervalsAreElapsedSeconds) {
    EXPECT_EQ(intervalSeconds({90, IntervalUnit::Minutes}), 90 * kMinute);
    EXPECT_EQ(intervalSeconds({5, IntervalUnit::Hours}), 5 * kHour);
    EXPECT_EQ(intervalSeconds({2, IntervalUnit::Days}), 2 * kDay);
    EXPECT_EQ(intervalSeconds({2147483647, IntervalUnit::Days}), 2147483647 * kDay);
}

TEST(Due, APageIsDueWhenItsIntervalHasPassedSinceItsLastReadBegan) {
    const PageSchedule everyPass;
    const PageSchedule fiveMinutes = every(5, IntervalUnit::Minutes);
    const PageSchedule daily = every(1, IntervalUnit::Days);
    const struct {
        const char* what;
        std::optional<qint64> lastRead; // seconds from noon; none: never read
        PageSchedule schedule;
        qint64 now; // seconds from noon
        bool due;
    } cases[] = {
        {"every pass, never read", std::nullopt, everyPass, 0, true},
        {"every pass, just read", 0, everyPass, 1, true},
        {"never read", std::nullopt, fiveMinutes, 0, true},
        {"a second short", 0, fiveMinutes, 5 * kMinute - 1, false},
        {"the interval to the second", 0, fiveMinutes, 5 * kMinute, true},
        {"after a night's sleep", 0, fiveMinutes, 8 * kHour, true},
        {"a read that began later than now: the clock went back", 365 * kDay, fiveMinutes, 0, true},
        {"a day less a second", 0, daily, kDay - 1, false},
        {"a day", 0, daily, kDay, true},
        {"paused, every pass", std::nullopt, paused(everyPass), 0, false},
        {"paused and overdue", 0, paused(fiveMinutes), kDay, false},
        {"outside its hours, never read", std::nullopt, within(everyPass, {13, 0}, {14, 0}), 0,
         false},
        {"outside its hours and overdue", 0, within(fiveMinutes, {13, 0}, {14, 0}), 30 * kMinute,
         false},
        {"inside its hours and overdue", 0, within(fiveMinutes, {13, 0}, {14, 0}), kHour, true},
        {"inside its hours, not yet", 59 * kMinute, within(fiveMinutes, {13, 0}, {14, 0}), kHour,
         false},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> lastRead =
            c.lastRead ? std::optional(noonPlus(*c.lastRead)) : std::nullopt;
        EXPECT_EQ(isDue(lastRead, c.schedule, noonPlus(c.now)), c.due) << c.what;
    }
}

TEST(Due, ADayIsTwentyFourHoursAcrossAChangeOfTheClocks) {
    // Saturday 09:00 GMT; on Sunday the clocks are an hour ahead.
    const QDateTime read(QDate(2026, 3, 28), QTime(9, 0), london());
    const PageSchedule daily = every(1, IntervalUnit::Days);
    EXPECT_FALSE(isDue(read, daily, QDateTime(QDate(2026, 3, 29), QTime(9, 59), london())));
    EXPECT_TRUE(isDue(read, daily, QDateTime(QDate(2026, 3, 29), QTime(10, 0), london())));
}

TEST(Due, APageOverdueByManyIntervalsIsReadOnceAndThenAtItsInterval) {
    // Read at noon, then the machine sleeps for eight hours; passes resume every minute.
    const PageSchedule tenMinutes = every(10, IntervalUnit::Minutes);
    std::optional<QDateTime> lastRead = noonPlus(0);
    QList<qint64> reads;
    for (qint64 now = 8 * kHour; now < 8 * kHour + 30 * kMinute; now += kMinute) {
        if (isDue(lastRead, tenMinutes, noonPlus(now))) {
            lastRead = noonPlus(now);
            reads << (now - 8 * kHour) / kMinute;
        }
    }
    EXPECT_EQ(reads, QList<qint64>({0, 10, 20}));
}

TEST(Due, TellsWhenThePageIsNextRead) {
    const PageSchedule fiveMinutes = every(5, IntervalUnit::Minutes);
    PageSchedule never = within(fiveMinutes, {8, 0}, {18, 0});
    never.activeHours->days = 0;
    const struct {
        const char* what;
        std::optional<qint64> lastRead;
        PageSchedule schedule;
        qint64 nextPass;
        std::optional<qint64> next;
    } cases[] = {
        {"every pass: the next pass", 0, PageSchedule(), 60, 60},
        {"never read: the next pass", std::nullopt, fiveMinutes, 60, 60},
        {"an interval after the last read", 0, fiveMinutes, 60, 5 * kMinute},
        {"overdue: the next pass", 0, fiveMinutes, kHour, kHour},
        {"the clock went back: the next pass", kDay, fiveMinutes, 60, 60},
        {"due before its hours: when they open", 0, within(fiveMinutes, {13, 0}, {14, 0}), 60,
         kHour},
        {"due after today's hours: tomorrow", 0, within(fiveMinutes, {11, 0}, {12, 3}), 60,
         23 * kHour},
        {"paused", 0, paused(fiveMinutes), 60, std::nullopt},
        {"hours without a day", 0, never, 60, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> lastRead =
            c.lastRead ? std::optional(noonPlus(*c.lastRead)) : std::nullopt;
        const std::optional<QDateTime> next = nextCheck(lastRead, c.schedule, noonPlus(c.nextPass));
        EXPECT_EQ(next, c.next ? std::optional(noonPlus(*c.next)) : std::nullopt) << c.what;
    }
}
