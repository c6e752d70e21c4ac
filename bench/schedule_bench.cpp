// A simulated day of passes, one a minute, over 1,000 pages with mixed schedules: the reads the
// passes make against the reads the schedules call for, counted apart, and the CPU time the
// scheduling takes per pass.
// Usage: orvedale_schedule_bench
#include "core/schedule/due.h"

#include <QTimeZone>

#include <cstdio>
#include <ctime>
#include <vector>

using namespace orvedale;

namespace {

constexpr int kPages = 1000;
constexpr qint64 kPassSeconds = 60;
constexpr qint64 kDaySeconds = 86400;
constexpr unsigned kEveryDay = 0x7f;
constexpr unsigned kWeekend = 0x60;

struct Page {
    PageSchedule schedule;
    qint64 expectedReads = 0;
    std::optional<QDateTime> lastReadStart;
    qint64 reads = 0;
};

qint64 ceilDiv(qint64 a, qint64 b) {
    return (a + b - 1) / b;
}

PageSchedule every(int count, IntervalUnit unit) {
    PageSchedule schedule;
    schedule.interval = CheckInterval{count, unit};
    return schedule;
}

// What each page should get over a day without a change of the clocks, worked out from its
// schedule by hand rather than by the scheduler.
Page pageNumber(int i) {
    const int pick = i / 10;
    Page page;
    switch (i % 10) {
    case 0:
    case 1:
        page.expectedReads = kDaySeconds / kPassSeconds;
        break;
    case 2:
    case 3: {
        const int minutes[] = {1, 2, 5, 7, 15, 30, 45, 90};
        const int m = minutes[pick % 8];
        page.schedule = every(m, IntervalUnit::Minutes);
        page.expectedReads = ceilDiv(kDaySeconds, m * 60);
        break;
    }
    case 4: {
        const int hours[] = {1, 2, 3, 5, 8, 12};
        const int h = hours[pick % 6];
        page.schedule = every(h, IntervalUnit::Hours);
        page.expectedReads = ceilDiv(24, h);
        break;
    }
    case 5:
        page.schedule = every(1 + pick % 7, IntervalUnit::Days);
        page.expectedReads = 1;
        break;
    case 6: {
        // 08:00 to 18:00: ten hours of reads from the opening.
        const int minutes[] = {5, 10, 30, 60};
        const int m = minutes[pick % 4];
        page.schedule = every(m, IntervalUnit::Minutes);
        page.schedule.activeHours = ActiveHours{kEveryDay, QTime(8, 0), QTime(18, 0)};
        page.expectedReads = ceilDiv(600, m);
        break;
    }
    case 7: {
        // 22:00 to 06:00: the six hours of the night before, then two of the night after.
        const int minutes[] = {10, 20, 60};
        const int m = minutes[pick % 3];
        page.schedule = every(m, IntervalUnit::Minutes);
        page.schedule.activeHours = ActiveHours{kEveryDay, QTime(22, 0), QTime(6, 0)};
        page.expectedReads = ceilDiv(360, m) + ceilDiv(120, m);
        break;
    }
    case 8:
        page.schedule = every(1, IntervalUnit::Hours);
        page.schedule.activeHours = ActiveHours{kWeekend, QTime(9, 0), QTime(17, 0)};
        break;
    default:
        page.schedule = every(1, IntervalUnit::Minutes);
        page.schedule.paused = true;
        break;
    }
    return page;
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main() {
    std::vector<Page> pages;
    pages.reserve(kPages);
    qint64 expected = 0;
    for (int i = 0; i < kPages; ++i) {
        pages.push_back(pageNumber(i));
        expected += pages.back().expectedReads;
    }

    // A Wednesday in March, London on winter time all day.
    const QDateTime midnight(QDate(2026, 3, 18), QTime(0, 0), QTimeZone("Europe/London"));
    const int passes = int(kDaySeconds / kPassSeconds);
    double cpu = 0;
    double slowest = 0;
    qint64 reads = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const QDateTime now = midnight.addSecs(pass * kPassSeconds);
        const double started = cpuSeconds();
        for (Page& page : pages) {
            if (isDue(page.lastReadStart, page.schedule, now)) {
                page.lastReadStart = now;
                ++page.reads;
            }
        }
        const double spent = cpuSeconds() - started;
        cpu += spent;
        slowest = std::max(slowest, spent);
    }

    int wrongPages = 0;
    for (const Page& page : pages) {
        reads += page.reads;
        wrongPages += page.reads != page.expectedReads ? 1 : 0;
    }
    std::printf("%d pages, %d passes of %lld s over a day\n", kPages, passes,
                static_cast<long long>(kPassSeconds));
    std::printf("reads %lld, due by the schedules %lld: %s (%d pages off)\n",
                static_cast<long long>(reads), static_cast<long long>(expected),
                reads == expected && wrongPages == 0 ? "equal" : "DIFFERENT", wrongPages);
    std::printf("scheduling CPU time per pass: mean %.1f us, slowest %.1f us (%.3f s in all)\n",
                cpu / passes * 1e6, slowest * 1e6, cpu);
    return reads == expected && wrongPages == 0 ? 0 : 1;
}
