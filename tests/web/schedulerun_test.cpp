// Pages on schedules of their own, served on 127.0.0.1 and read raw by the window's real fetch
// step, with the clock faked: a minute and a half of passes, Check Now, a sleep and a restart.
#include "tests/support/testhelpers.h"
#include "tests/web/realpagestest.h"

#include <QRadioButton>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

class ScheduledPages : public RealPagesTest {
protected:
    void SetUp() override {
        for (const char* path : {"/every", "/minute", "/later", "/hourly"}) {
            server.page(s(path), "<p>the same text at every read</p>");
        }
    }
    SiteItem entry(const char* path, const PageSchedule& schedule = {}) const {
        SiteOptions options;
        options.url = server.url(s(path));
        options.simpleScan = true;
        options.schedule = schedule;
        return {encodeSiteEntry(options), true};
    }
    // The program started over the site file, monitoring at W = 2 (and its question answered).
    void startWith(const QVector<SiteItem>& items) {
        writeSiteFile(encodeSiteFile(items));
        writeSettings({{s("TextWhen"), s("2")}, {s("c2"), s("0")}, {s("KeepWatching"), s("1")}});
        startWindow(&retrieval, &tester);
        window->show();
        messages.answers.push_back(true);
        control<QRadioButton>("Option1")->click();
    }
    int hits(const char* path) const { return server.hits(s(path)); }
    // The fake clock ticks until `seconds` have passed, the pauses of the passes included.
    void run(int seconds) {
        const QDateTime until = clock.now().addSecs(seconds);
        while (clock.now() < until) {
            clock.advanceSeconds(1);
        }
    }
};

} // namespace

TEST_F(ScheduledPages, EveryPassEveryMinuteOutsideItsHoursCheckNowAndAfterASleep) {
    // Hours that begin two hours from now and last one: outside them all through the test.
    const QTime later = clock.now().time().addSecs(2 * 3600);
    startWith({entry("/every"), entry("/minute", {CheckInterval{1, IntervalUnit::Minutes}, {}}),
               entry("/later", {{}, ActiveHours{0x7f, later, later.addSecs(3600)}})});
    const QDateTime until = clock.now().addSecs(90);
    int passes = 0;
    for (int seen = 0; clock.now() < until; seen = hits("/every")) {
        clock.advanceSeconds(1);
        passes += hits("/every") > seen;
    }
    EXPECT_GE(passes, 20); // a pass every W = 2 seconds and the pauses after each read
    EXPECT_EQ(hits("/every"), passes);
    EXPECT_EQ(hits("/minute"), 2);
    EXPECT_EQ(hits("/later"), 0);
    EXPECT_TRUE(messages.shown.size() == 1) << messages.texts().join(s(" | ")).toStdString();

    chooseFromListMenu(2, "RmenuCheckNow");
    EXPECT_EQ(hits("/later"), 1);

    // Eight hours asleep: one pass at the wake reads each due page once, not once a minute missed.
    const int every = hits("/every");
    clock.suspend(8 * 3600);
    run(3);
    EXPECT_EQ(hits("/every"), every + 1);
    EXPECT_EQ(hits("/minute"), 3);
    run(30);
    EXPECT_EQ(hits("/minute"), 3);
    EXPECT_EQ(hits("/later"), 1);
}

TEST_F(ScheduledPages, ARestartKeepsWhenAPageOnItsOwnIntervalWasLastRead) {
    const QVector<SiteItem> items{entry("/every"),
                                  entry("/hourly", {CheckInterval{1, IntervalUnit::Hours}, {}})};
    startWith(items);
    run(5);
    ASSERT_EQ(hits("/hourly"), 1);

    window.reset(); // the program ends and starts again ten minutes later
    clock.advanceSeconds(600);
    const int every = hits("/every");
    startWith(items);
    run(10);
    EXPECT_GT(hits("/every"), every);
    EXPECT_EQ(hits("/hourly"), 1);
    run(3600);
    EXPECT_EQ(hits("/hourly"), 2);
}
