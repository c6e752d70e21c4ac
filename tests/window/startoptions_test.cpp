// --minimized and --monitor at start, and what a later start asks of the window.
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QCoreApplication>
#include <QRadioButton>

using namespace orvedale;
using namespace orvedale::testing;

class StartOptions : public WindowTest {
protected:
    // Returns the window still unshown, so that each test can chain the showAtStart() call it is
    // about.
    MainWindow& start(bool withSite) {
        if (withSite) {
            writeSites({{s("http://a.test/"), true}});
        } else {
            // A list without entries, not a missing file: a missing one would bring up a "File not
            // found" message and spoil the checks that no message was shown.
            writeSiteFile("\r\n");
        }
        writeSettings({{s("c2"), s("0")}});
        startWindow();
        return *window;
    }
    bool on() const { return control<QRadioButton>("Option1")->isChecked(); }
    // showAtStart() and answerLaterStart() leave switching on to the event loop, so tests look at
    // on() only after this.
    void settle() { QCoreApplication::processEvents(); }
};

TEST_F(StartOptions, MinimizedStartsHiddenInTheTrayAndMonitorSwitchesOnOnceItIsUp) {
    start(true).showAtStart(true, true);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(trayIcon.shows, 1);
    EXPECT_FALSE(on()); // not before the event loop runs
    settle();
    EXPECT_TRUE(on());
    // The radio button alone would not prove it: the cycle's timer has to be running too.
    EXPECT_TRUE(window->watcher().cycle().isTimerEnabled());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
    trayIcon.press();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(StartOptions, NoOptionShowsTheWindowWithMonitoringOff) {
    start(true).showAtStart(false, false);
    settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(trayIcon.shows, 0);
    EXPECT_FALSE(on());
}

// With an empty list the switch is refused with the same message the button gives, and monitoring
// stays off.
TEST_F(StartOptions, MonitorAsksAsTheOnButtonDoes) {
    start(false).showAtStart(false, true);
    settle();
    EXPECT_FALSE(on());
    EXPECT_EQ(messages.texts(), QStringList{s("You must add atleast one site to monitor")});
}

TEST_F(StartOptions, MinimizedWaitsForATrayThatComesUpLateAndMonitorsMeanwhile) {
    trayIcon.available = false;
    start(true).showAtStart(true, true);
    settle();
    EXPECT_TRUE(on());
    // Five seconds is within the time allowed for a tray to appear, so the window stays hidden and
    // nothing is reported.
    clock.advanceSeconds(5);
    EXPECT_FALSE(window->isVisible());
    trayIcon.available = true;
    // One second is enough for the late tray to be noticed, and the icon is then shown once.
    clock.advanceSeconds(1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(trayIcon.shows, 1);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
    EXPECT_TRUE(notifier.bodies.isEmpty());
}

TEST_F(StartOptions, MinimizedWithoutATrayFallsBackToTheTaskBarAfter30SecondsAndSaysSo) {
    trayIcon.available = false;
    start(true).showAtStart(true, true);
    settle();
    // The limit is tested from both sides: hidden at 29 seconds, minimized at 30.
    clock.advanceSeconds(29);
    EXPECT_FALSE(window->isVisible());
    clock.advanceSeconds(1);
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(on());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
    // The news goes out as a notification, since a message box would wait for a user who may not
    // be there.
    ASSERT_EQ(notifier.bodies.size(), 1);
    EXPECT_TRUE(notifier.bodies[0].contains(s("no system tray")));
}

TEST_F(StartOptions, ALaterStartBringsTheWindowBackFromTheTrayOrFromMinimized) {
    start(true).showAtStart(true, false);
    ASSERT_FALSE(window->isVisible());
    // The first argument asks for the window, the second for monitoring; the result tells whether
    // the window was brought up.
    EXPECT_TRUE(window->answerLaterStart(true, false));
    EXPECT_TRUE(window->isVisible());

    window->showMinimized();
    EXPECT_TRUE(window->answerLaterStart(true, false));
    EXPECT_FALSE(window->isMinimized());
    // Lets a wrongly queued switch show itself before the check.
    settle();
    EXPECT_FALSE(on());
}

TEST_F(StartOptions, ALaterMinimizedStartLeavesTheWindowAndCanSwitchMonitoringOn) {
    start(true).showAtStart(true, false);
    EXPECT_FALSE(window->answerLaterStart(false, true));
    EXPECT_FALSE(window->isVisible());
    settle();
    EXPECT_TRUE(on());
}

TEST_F(StartOptions, MonitorWithAShortWaitAsksNothingAndSaysItInANotification) {
    writeSites({{s("http://a.test/"), true}});
    writeSettings({{s("c2"), s("0")}, {s("TextWhen"), s("10")}});
    startWindow();
    // Drops whatever the start itself may have shown, so only the effect of the option is counted.
    messages.shown.clear();
    window->showAtStart(true, true);
    settle();
    EXPECT_TRUE(on());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
    ASSERT_EQ(notifier.bodies.size(), 1);
    EXPECT_EQ(notifier.bodies[0],
              s("Checking every 10 seconds, as the wait is set: more often than every 30 "
                "seconds."));
    // The first read comes after the ten-second wait, not at the moment of switching on.
    clock.advanceSeconds(10);
    EXPECT_EQ(fetcher.calls.size(), 1u);
}
