// Events handed to the channels: each channel that is on and receives the event gets it once,
// off this thread; over thirty an hour, the rest is folded into one message.
#include "core/channels/channeldispatch.h"

#include "tests/support/fakeclock.h"
#include "tests/support/httptestserver.h"
#include "tests/support/testhelpers.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// The number goes into both the address and the summary, so a test can tell which event arrived.
// Only the kind is replaced, so events of each kind are otherwise built alike.
ChannelEvent eventOf(ChannelEventKind kind, int n = 0) {
    SiteOptions page;
    page.url = s("https://a.test/%1").arg(n);
    ChannelEvent event = changeEvent(page, QDateTime::currentDateTimeUtc(), {});
    event.kind = kind;
    event.summary = s("change %1").arg(n);
    return event;
}

// Sets up all three channels against local ends: one test server answers for ntfy and the web hook
// on different paths, and the command adds a line to a file. Every result reported by the
// dispatcher is collected in results, which is never emptied within a test.
class Channels : public ::testing::Test {
protected:
    Channels() {
        server.route(s("/"), {200, "application/json", "{}"});
        server.route(s("/hook"), {204, "text/plain", ""});
        settings.ntfy.on = true;
        settings.ntfy.server = server.url(s("/"));
        settings.ntfy.topic = s("orders");
        settings.webhook.on = true;
        settings.webhook.url = server.url(s("/hook"));
        settings.command.on = true;
        // With sh -c the first word after the script becomes $0, so the script gets the file's
        // path that way, while the event's name comes in the environment.
        settings.command.commandLine =
            s("/bin/sh -c 'echo \"$ORVEDALE_EVENT\" >> \"$0\"' ") + dir.filePath(s("runs"));
        QObject::connect(&dispatch, &ChannelDispatch::delivered,
                         [this](ChannelId channel, const ChannelEvent&, const Delivery& delivery) {
                             results.push_back({channel, delivery});
                         });
    }
    // Until `count` results have come back from the channels' threads.
    void waitFor(size_t count) {
        // Runs the event loop in slices of 5 ms so that results can come in while waiting, and
        // gives up after ten seconds. The count is the total since the test began, and more
        // results than asked for fail as well. A failed ASSERT here leaves only this helper; the
        // test itself goes on.
        const QDeadlineTimer deadline(10000);
        while (results.size() < count && !deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        ASSERT_EQ(results.size(), count);
    }
    QByteArray commandRuns() const {
        QFile file(dir.filePath(s("runs")));
        // No file yet means that the command has not run, and reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    HttpTestServer server;
    FakeClock clock;
    ChannelSettings settings;
    // The settings are asked for through a function, so what a test changes in them after
    // construction holds for its next send. The clock is the fake one, which lets a test move
    // through the hour without waiting.
    ChannelDispatch dispatch{clock, [this] { return settings; },
                             [](ChannelId) { return QString(); }};
    std::vector<std::pair<ChannelId, Delivery>> results;
};

} // namespace

TEST_F(Channels, EachChannelThatReceivesAnEventGetsItOnce) {
    // The web hook now takes unreadable events only, so the change goes to two channels, and the
    // unreadable event after it to all three: 2, then 2 + 3 = 5 results.
    settings.webhook.events = parseEventChoice(s("unreadable"));
    dispatch.send(eventOf(ChannelEventKind::Change));
    waitFor(2);
    EXPECT_EQ(server.hits(s("/")), 1);
    EXPECT_EQ(server.hits(s("/hook")), 0);
    EXPECT_EQ(commandRuns(), QByteArray("change\n"));

    dispatch.send(eventOf(ChannelEventKind::Unreadable));
    waitFor(5);
    EXPECT_EQ(server.hits(s("/")), 2);
    EXPECT_EQ(server.hits(s("/hook")), 1);
    EXPECT_EQ(commandRuns(), QByteArray("change\nunreadable\n"));
    for (const auto& [channel, delivery] : results) {
        EXPECT_TRUE(delivery.delivered)
            << channelName(channel).toStdString() << ": " << delivery.status.toStdString();
    }

    settings.ntfy.on = false;
    settings.command.on = false;
    dispatch.send(eventOf(ChannelEventKind::Readable));
    waitFor(5); // the web hook does not receive it either
    EXPECT_EQ(server.hits(s("/")), 2);
}

TEST_F(Channels, SendTestReachesAChannelThatIsOffAndSaysHowItWent) {
    settings.ntfy.on = false;
    std::vector<Delivery> tested;
    QObject::connect(
        &dispatch, &ChannelDispatch::tested,
        [&tested](ChannelId, const Delivery& delivery) { tested.push_back(delivery); });
    // The settings are passed in with the call, and ntfy is off in them: a test goes out
    // regardless of the switch.
    dispatch.test(ChannelId::Ntfy, settings, {});
    // The answer comes by the tested signal and not by delivered, so waitFor, which counts the
    // latter, is of no use here.
    const QDeadlineTimer deadline(10000);
    while (tested.empty() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ASSERT_EQ(tested.size(), 1u);
    EXPECT_TRUE(tested.front().delivered);
    EXPECT_EQ(tested.front().status, s("HTTP 200"));
    EXPECT_EQ(tested.front().answer, s("{}"));
    EXPECT_TRUE(server.requests(s("/")).first().body.contains("\"A test from Orvedale\""));
}

TEST_F(Channels, OverThirtyAnHourTheRestIsFoldedIntoOneMessage) {
    settings.ntfy.on = false;
    settings.command.on = false;
    // One event a minute: numbers 0 to 29 go out at once and fill the hour's thirty, and 30 to 34
    // are held back.
    for (int n = 0; n < 35; ++n) {
        dispatch.send(eventOf(ChannelEventKind::Change, n));
        clock.advanceSeconds(60);
    }
    waitFor(30);
    EXPECT_EQ(server.hits(s("/hook")), 30);
    // The clock stood at minute 35 and is now at 65, past minute 60 when the first delivery stops
    // counting. Of the five events held, the latest is named and the other four are counted.
    clock.advanceSeconds(30 * 60); // the first delivery leaves the hour
    waitFor(31);
    const QByteArray folded = server.requests(s("/hook")).last().body;
    EXPECT_TRUE(folded.contains("and 4 more alerts held back for the hourly limit; the latest: "
                                "change 34"))
        << folded.constData();
    EXPECT_TRUE(folded.contains("https://a.test/34"));
}

TEST(DeliveryAllowance, LetsThirtyGoInAnyHour) {
    DeliveryAllowance allowance;
    const QDateTime start(QDate(2026, 3, 1), QTime(12, 0));
    int gone = 0;
    for (int n = 0; n < 40; ++n) {
        // The time is passed in with each event, so no clock is needed. The result holds the event
        // if it may go now and is empty if it was held back: 30 go and 10 are kept.
        gone += allowance.admit(eventOf(ChannelEventKind::Change, n), start.addSecs(n)).has_value();
    }
    EXPECT_EQ(gone, 30);
    ASSERT_TRUE(allowance.nextRelease());
    // The first delivery was at the start, so room comes exactly 3600 seconds later; one second
    // earlier there is still none.
    EXPECT_EQ(*allowance.nextRelease(), start.addSecs(3600));
    EXPECT_FALSE(allowance.release(start.addSecs(3599)));
    const std::optional<ChannelEvent> folded = allowance.release(start.addSecs(3600));
    ASSERT_TRUE(folded);
    EXPECT_EQ(folded->summary,
              s("and 9 more alerts held back for the hourly limit; the latest: change 39"));
    // Folding uses up everything held, so no further release is due.
    EXPECT_FALSE(allowance.nextRelease());
    // A new event with room in the hour goes as it is.
    EXPECT_EQ(allowance.admit(eventOf(ChannelEventKind::Change, 41), start.addSecs(3601))->summary,
              s("change 41"));
}
