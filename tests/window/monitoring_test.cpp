/*
 * Runs monitoring in the real window on a clock the tests move by hand, with recorded fetches,
 * messages and notifications. Switching on counts one tick, each second adds another, and a pass
 * begins when the count reaches the wait; it goes through the list with a pause of two seconds
 * after an entry, and the count then starts afresh. The times expected here follow from that
 * arithmetic. A wait under 30 seconds asks a question first, so tests with short waits have to put
 * an answer in place before they switch on.
 */
#include "core/sites/sitefile.h"
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

const QString kTitle = s("Orvedale");

} // namespace

class Monitoring : public WindowTest {
protected:
    // The wait is passed as text because the setting holds what the user typed, which may be no
    // number. The sound is switched off, as a missing sound file would bring a message of its own
    // at the start. Messages of the window's start are cleared.
    void start(const std::vector<std::pair<QString, bool>>& sites, const char* wait = "420") {
        writeSites(sites);
        writeSettings({{s("TextWhen"), s(wait)}, {s("c2"), s("0")}});
        startWindow();
        messages.shown.clear();
    }
    void switchOn() { control<QRadioButton>("Option1")->click(); }
    void switchOff() { control<QRadioButton>("Option2")->click(); }
    // The time the clock shows at the start of a test; expected times are given as seconds after
    // it.
    QDateTime started() const { return QDateTime(QDate(2026, 12, 16), QTime(9, 0, 0)); }
};

TEST_F(Monitoring, TheFirstPassBeginsOnThe419thTickAndTheNext420TicksAfterItEnded) {
    start({{s("http://a.test/"), true}});
    switchOn();
    EXPECT_EQ(window->watcher().cycle().tickCounter(), 1);
    EXPECT_TRUE(window->watcher().cycle().isTimerEnabled());

    // The count is 1 at the start, so 418 seconds make it 419, and one more reaches 420 and begins
    // the pass.
    clock.advanceSeconds(418);
    EXPECT_TRUE(fetcher.calls.empty());
    clock.advanceSeconds(1);
    ASSERT_EQ(fetcher.calls.size(), 1u);
    EXPECT_EQ(fetcher.calls[0].at, started().addSecs(419));
    EXPECT_EQ(fetcher.calls[0].url, s("http://a.test/"));

    // The pass pauses after the entry (two seconds from a whole second), then counts afresh.
    clock.advanceTo(started().addSecs(419 + 2 + 419));
    EXPECT_EQ(fetcher.calls.size(), 1u);
    clock.advanceSeconds(1);
    ASSERT_EQ(fetcher.calls.size(), 2u);
    // The pass ended at second 421, and the count begins at nothing after a pass, so here the full
    // 420 ticks are needed: second 841.
    EXPECT_EQ(fetcher.calls[1].at, started().addSecs(419 + 2 + 420));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Monitoring, InTheTrayTheClockWakesOnlyWhenAPassIsDueAndPassesKeepTheirTimes) {
    start({{s("http://a.test/"), true}});
    window->show();
    switchOn();
    control<QPushButton>("Command1")->click(); // Minimize to System Tray
    ASSERT_FALSE(window->isVisible());
    clock.advanceSeconds(1); // the tick already due, after which the clock waits long
    EXPECT_EQ(window->watcher().cycle().tickCounter(), 2);
    clock.advanceSeconds(400);
    // The stale count is the point: while hidden, nobody sees the count, so it is not kept up each
    // second. Passes must still come at the seconds they would have come with the window shown.
    EXPECT_EQ(window->watcher().cycle().tickCounter(), 2); // no wake meanwhile
    EXPECT_TRUE(fetcher.calls.empty());

    clock.advanceTo(started().addSecs(419 + 2 + 420));
    ASSERT_EQ(fetcher.calls.size(), 2u);
    EXPECT_EQ(fetcher.calls[0].at, started().addSecs(419));
    EXPECT_EQ(fetcher.calls[1].at, started().addSecs(419 + 2 + 420));
}

TEST_F(Monitoring, BackFromTheTrayTheCountIsRightAndTheTicksKeepTheirRhythm) {
    start({{s("http://a.test/"), true}});
    switchOn();
    window->showAtStart(true, false); // started hidden in the tray
    clock.advanceSeconds(1);
    // In milliseconds: the clock now stands at 101.5 seconds, between two ticks.
    clock.advance(100500);
    trayIcon.press();
    ASSERT_TRUE(window->isVisible());
    // One for switching on and 101 for the seconds gone by, caught up when the window appears.
    EXPECT_EQ(window->watcher().cycle().tickCounter(), 102); // ticks at 1 s, 2 s, ... 101 s
    // At 101.999 seconds nothing is due yet; the tick comes at 102 exactly. Counting from the
    // moment the window came back would have put it at 102.5.
    clock.advance(499);
    EXPECT_EQ(window->watcher().cycle().tickCounter(), 102);
    clock.advance(1);
    EXPECT_EQ(window->watcher().cycle().tickCounter(), 103);
    clock.advanceSeconds(1);
    EXPECT_EQ(window->watcher().cycle().tickCounter(), 104);

    clock.advanceTo(started().addSecs(419));
    ASSERT_EQ(fetcher.calls.size(), 1u);
    EXPECT_EQ(fetcher.calls[0].at, started().addSecs(419));
}

TEST_F(Monitoring, EachCheckWritesTheStatusLineAndLoadsTheEntry) {
    writeSettings({{s("Option4"), s("True")}});
    start({{s("http://a.test/"), true}}, "1");
    // With a wait of 1, switching on brings the question about short waits; this answers yes. The
    // one tick counted then is already enough for a pass, so the fetch happens inside switchOn().
    messages.answers = {true};
    switchOn();
    ASSERT_EQ(fetcher.calls.size(), 1u);
    EXPECT_EQ(control<QLabel>("Label44")->text(), s(" Last Checked at \r\n  12/16/26 9:00:00 AM"));
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(), s("http://a.test/"));
    // Loading the entry also sets the choice between the two options, and the settings follow the
    // loaded entry.
    EXPECT_TRUE(control<QRadioButton>("Option3")->isChecked());
    EXPECT_EQ(storedSettings().value(s("Option4")), s("False"));
    EXPECT_EQ(storedSettings().value(s("TextUrls")), s("http://a.test/"));
    EXPECT_EQ(trayIcon.shows, 1);
    // The tip is cut to its 64 characters.
    EXPECT_EQ(trayIcon.tip, s(" Last Checked at  12/16/26 9:00:00 AM http://a.test/ - Orvedale "));
    EXPECT_TRUE(changeTest.testedPositions.empty()); // an empty page text is not tested
}

TEST_F(Monitoring, OffAndOnCarryTheCountOver) {
    start({{s("http://a.test/"), true}});
    switchOn();
    clock.advanceSeconds(100);
    EXPECT_EQ(window->watcher().cycle().tickCounter(), 101);
    switchOff();
    EXPECT_FALSE(window->watcher().cycle().isTimerEnabled());
    clock.advanceSeconds(1000);
    // A thousand seconds off leave the count at 101. Switching on again adds its own tick, 102,
    // then 317 seconds make 419, and the next one begins the pass.
    EXPECT_EQ(window->watcher().cycle().tickCounter(), 101);
    switchOn();
    EXPECT_EQ(window->watcher().cycle().tickCounter(), 102);
    clock.advanceSeconds(317);
    EXPECT_TRUE(fetcher.calls.empty());
    clock.advanceSeconds(1);
    EXPECT_EQ(fetcher.calls.size(), 1u);
}

// A table of starts: which message appears, whether monitoring goes on after it, and what the wait
// field holds then. A wait that is no number is replaced and a faulty sound is just reported,
// while an empty list or a no to the question keeps monitoring off.
TEST_F(Monitoring, TheStartChecksTheWaitTheListAndTheSound) {
    struct Case {
        const char* wait;
        bool withSite;
        bool playSound;
        std::deque<bool> answers;
        QStringList messages;
        bool on;
        const char* waitAfter;
    };
    const QString question = s("You should not check a site more often then every 30 Seconds, "
                               "Are you sure you want to check a site this often?");
    const std::vector<Case> cases = {
        {"abc",
         true,
         false,
         {},
         {s("The number of seconds to wait must be a numeric value")},
         true,
         "420"},
        {"10", true, false, {false}, {question}, false, "10"},
        {"10", true, false, {true}, {question}, true, "10"},
        {"420", false, false, {}, {s("You must add atleast one site to monitor")}, false, "420"},
        {"420",
         true,
         true,
         {},
         {s("There seems to be a problem with the wav file ") + programFolder() + s("/ding.wav")},
         true,
         "420"},
    };
    for (const Case& c : cases) {
        // The window of the case before has to go first: it holds the site file, which is removed
        // and written anew for the next case.
        window.reset();
        QFile::remove(siteFilePath());
        if (c.withSite) {
            writeSites({{s("http://a.test/"), true}});
        } else {
            writeSiteFile("\r\n");
        }
        writeSettings({{s("TextWhen"), s(c.wait)}, {s("c2"), c.playSound ? s("1") : s("0")}});
        startWindow();
        messages.shown.clear();
        messages.answers = c.answers;
        switchOn();
        EXPECT_EQ(messages.texts(), c.messages) << c.wait;
        EXPECT_EQ(control<QRadioButton>("Option1")->isChecked(), c.on) << c.wait;
        EXPECT_EQ(window->watcher().cycle().isTimerEnabled(), c.on) << c.wait;
        EXPECT_EQ(control<QLineEdit>("TextWhen")->text(), s(c.waitAfter)) << c.wait;
        for (const auto& shown : messages.shown) {
            // Questions and plain messages bear different titles.
            EXPECT_EQ(shown.title, shown.question ? s("www.orvedale.example") : kTitle);
        }
    }
}

// The field can be edited while monitoring runs, so its content is judged at each tick. A bad
// value is reported and replaced by 450, and that second is not counted, but the clock goes on.
// Blanks around a number are dropped, and 40000 shows that a wait may be above 32767, the limit of
// a 16-bit integer.
TEST_F(Monitoring, TheTickJudgesTheWaitEverySecond) {
    start({{s("http://a.test/"), true}});
    switchOn();
    auto* wait = control<QLineEdit>("TextWhen");
    struct Case {
        const char* typed;
        const char* message; // nothing when the count goes on
        const char* after;
    };
    const Case cases[] = {
        {"abc", " Mintues to wait should be a numeric value ", "450"},
        {"0.5", " You should have a number larger then 0 for the minutes to wait ", "450"},
        {" 700 ", nullptr, "700"},
        {"40000", nullptr, "40000"},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        // Read anew for each case, because the same window runs through all four and the count
        // carries on.
        const qint64 before = window->watcher().cycle().tickCounter();
        wait->setText(s(c.typed));
        clock.advanceSeconds(1);
        EXPECT_EQ(wait->text(), s(c.after)) << c.typed;
        EXPECT_TRUE(window->watcher().cycle().isTimerEnabled()) << c.typed;
        if (c.message) {
            EXPECT_EQ(messages.texts(), QStringList{s(c.message)});
            EXPECT_EQ(window->watcher().cycle().tickCounter(), before);
        } else {
            EXPECT_TRUE(messages.shown.empty()) << c.typed;
            EXPECT_EQ(window->watcher().cycle().tickCounter(), before + 1);
        }
    }
}

TEST_F(Monitoring, WaitsAreRoundedHalfToEven) {
    // The two values together tell the ways of rounding apart: rounding halves up would give 3 and
    // 4, cutting off 2 and 3, and only half to even gives 2 and 4.
    const std::pair<const char*, int> cases[] = {{"2.5", 2}, {"3.5", 4}};
    for (const auto& [text, ticks] : cases) {
        window.reset();
        // The record of fetches outlives the window, so the first case's fetch would otherwise be
        // counted in the second.
        fetcher.calls.clear();
        start({{s("http://a.test/"), true}}, text);
        messages.answers = {true};
        switchOn(); // counts one
        // The pass is due when the count reaches the rounded wait. For 3.5 that is 4: one at
        // switching on, two more here make 3 and no fetch, and the next second makes 4. For 2.5
        // this advances by nothing.
        clock.advanceSeconds(ticks - 2);
        EXPECT_TRUE(fetcher.calls.empty()) << text;
        clock.advanceSeconds(1);
        EXPECT_EQ(fetcher.calls.size(), 1u) << text;
    }
}

TEST_F(Monitoring, AWaitOfOnePassesAtOnceAndOnTheFirstTickAfterEachPass) {
    start({{s("http://a.test/"), true}, {s("http://b.test/"), false}}, "1");
    messages.answers = {true};
    switchOn();
    EXPECT_EQ(fetcher.urls(), QStringList{s("http://a.test/")});
    // Two pauses of two seconds each from a whole second, then the next tick.
    clock.advanceSeconds(1);
    EXPECT_EQ(fetcher.calls.size(), 2u);
    EXPECT_EQ(fetcher.calls[1].at, started().addSecs(4 + 1));
}

TEST_F(Monitoring, UntickedEntriesArePassedOverWithAPauseEach) {
    start({{s("http://a.test/"), false}, {s("http://b.test/"), false}}, "1");
    messages.answers = {true};
    switchOn();
    EXPECT_TRUE(fetcher.calls.empty());
    // Two entries at two seconds each: skipping an entry takes as long as checking one, but
    // nothing is fetched and no status line is written.
    EXPECT_EQ(clock.now(), started().addSecs(4));
    EXPECT_TRUE(window->watcher().cycle().isTimerEnabled());
    EXPECT_EQ(control<QLabel>("Label44")->text(), QString());
}

// Switching off does not break off the pass at once. It is looked at when the next ticked entry
// has been loaded: b is passed over as unticked, c gets into the entry fields, and there the pass
// ends without a fetch.
TEST_F(Monitoring, OffDuringAPassStopsItAtTheNextTickedEntry) {
    start({{s("http://a.test/"), true}, {s("http://b.test/"), false}, {s("http://c.test/"), true}},
          "1");
    messages.answers = {true};
    fetcher.onFetch = [&](int) { switchOff(); };
    switchOn();
    EXPECT_EQ(fetcher.urls(), QStringList{s("http://a.test/")});
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(), s("http://c.test/")); // loaded, not fetched
    EXPECT_FALSE(window->watcher().cycle().isTimerEnabled());
    clock.advanceSeconds(60);
    EXPECT_EQ(fetcher.calls.size(), 1u);
}

TEST_F(Monitoring, AHitEndsMonitoringAtTheNextTickedEntry) {
    start({{s("http://a.test/"), true}, {s("http://b.test/"), true}, {s("http://c.test/"), true}},
          "1");
    messages.answers = {true};
    // An empty page text would not be tested at all, so the hit needs some text.
    fetcher.text = s("page text");
    changeTest.hitPosition = 0;
    switchOn();
    // The hit notifies once and switches monitoring off; the pass then ends as if the user had
    // done it. The entry b is loaded but not checked, so the status line still bears the time of
    // a.
    EXPECT_EQ(notifier.bodies.size(), 1);
    EXPECT_FALSE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_EQ(changeTest.testedPositions, std::vector<int>{0});
    EXPECT_EQ(fetcher.calls.size(), 1u);
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(), s("http://b.test/"));
    EXPECT_EQ(control<QLabel>("Label44")->text(), s(" Last Checked at \r\n  12/16/26 9:00:00 AM"));
    EXPECT_FALSE(window->watcher().cycle().isTimerEnabled());
}

TEST_F(Monitoring, OnDuringAPassStartsNoSecondPassInsideIt) {
    start({{s("http://a.test/"), true}, {s("http://b.test/"), true}}, "1");
    // Both the first start and the one during the pass ask about the short wait, so two answers
    // are needed.
    messages.answers = {true, true};
    // Off and on again within one fetch: the running pass finds monitoring on at its next entry
    // and simply continues. A second pass started inside it would fetch the addresses twice.
    fetcher.onFetch = [&](int call) {
        if (call == 1) {
            switchOff();
            switchOn();
        }
    };
    switchOn();
    EXPECT_EQ(fetcher.urls(), (QStringList{s("http://a.test/"), s("http://b.test/")}));
    EXPECT_TRUE(window->watcher().cycle().isTimerEnabled());
    EXPECT_FALSE(window->watcher().cycle().isPassRunning());
    clock.advanceSeconds(1);
    ASSERT_EQ(fetcher.calls.size(), 4u);
    // Both entries with their pauses end the pass at second 4, and the next tick begins the second
    // pass.
    EXPECT_EQ(fetcher.calls[2].at, started().addSecs(4 + 1));
}

TEST_F(Monitoring, AnEntryThatCannotBeLoadedHaltsMonitoringWithTheStatementNumber) {
    // After the tick mark the fields count from zero: the address is field 0, "1" is field 1, and
    // the "x" in field 2 cannot be turned into its value.
    writeSiteFile("True\thttp://a.test/\t1\tx\t0\tTrue\tFalse\t\tTrue\tFalse\n\r\n");
    writeSettings({{s("TextWhen"), s("1")}, {s("c2"), s("0")}});
    startWindow();
    messages.answers = {true};
    switchOn();
    // The first message is the question about the short wait, the second the report of the entry.
    ASSERT_EQ(messages.shown.size(), 2u);
    const QString report = messages.shown[1].text;
    EXPECT_TRUE(report.startsWith(s("Type mismatch: field 2 (Remove Space)")))
        << report.toStdString();
    EXPECT_TRUE(report.endsWith(s("\r\n110"))) << report.toStdString();
    EXPECT_EQ(messages.shown[1].title, kTitle);
    EXPECT_TRUE(control<QCheckBox>("CheckSimpleType")->isChecked()); // fields before it were set
    EXPECT_TRUE(fetcher.calls.empty());

    // The start enables the clock all the same; the next tick fails again and halts.
    EXPECT_TRUE(window->watcher().cycle().isTimerEnabled());
    clock.advanceSeconds(1);
    EXPECT_EQ(messages.shown.size(), 3u);
    EXPECT_FALSE(window->watcher().cycle().isTimerEnabled());
    // The clock is off, but the button still says on, since this halt does not go through the
    // button. The minute after it brings no third report.
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    clock.advanceSeconds(60);
    EXPECT_EQ(messages.shown.size(), 3u);
}

// Two runs on one list: only the one that holds it reads pages, so no change alerts twice.
TEST_F(Monitoring, ARunThatDoesNotHoldTheListDoesNotWatchUntilTheOtherHasEnded) {
    writeSites({{s("http://a.test/"), true}});
    // Stands for the other run: loading takes the lock on the list, and the lock is held as long
    // as this object lives.
    auto other = std::make_unique<SiteFile>(siteFilePath());
    other->load(clock.now());
    writeSettings({{s("TextWhen"), s("420")}, {s("c2"), s("0")}});
    startWindow();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(s("neither watches its pages")));
    messages.shown.clear();

    // As --monitor switches it on: no box for a user who may be away, the reason in the status.
    window->switchMonitoringOn();
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();

    switchOn();
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(s("This Orvedale does not watch the pages")))
        << messages.shown[0].text.toStdString();
    // Longer than the wait of 420, so a run that was watching after all would have fetched by now.
    clock.advanceSeconds(500);
    EXPECT_TRUE(fetcher.calls.empty());

    // The other ends, having added an entry meanwhile: this run takes the list over as the
    // other left it, and watches it.
    SiteOptions added;
    added.url = s("http://b.test/");
    // The result is true when saving failed. The first entry is passed on with the text this
    // window has for it, so the list differs just by the added page.
    ASSERT_FALSE(other->save(
        {{window->watcher().sites().at(0).item().text, true}, {encodeSiteEntry(added), true}}));
    // Ends the other run and gives up its lock; without this the window could not take the list
    // over when switched on.
    other.reset();
    messages.shown.clear();
    switchOn();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
    EXPECT_EQ(window->watcher().sites().count(), 2);
    // The first page is fetched at the end of the 419 seconds and the second after the pause of
    // two; the further three seconds leave room for it.
    clock.advanceSeconds(419);
    clock.advanceSeconds(3);
    EXPECT_EQ(fetcher.urls(), (QStringList{s("http://a.test/"), s("http://b.test/")}));
    EXPECT_TRUE(QFile::exists(siteFilePath() + s(".lock")));
}

TEST_F(Monitoring, ALockOfAnotherComputerIsTakenOverOnceTheUserSaysSo) {
    writeSites({{s("http://a.test/"), true}});
    QFile lock(siteFilePath() + s(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The question to the user names the process and the computer from the first and the third
    // line. For a process on another computer this run has to rely on the user's word that it has
    // ended.
    lock.write("4242\nLumivar\nother-host\n");
    lock.close();
    // The no has to come first: it leaves the lock in place, so the second start meets it again.
    // After a yes there would be nothing left to ask.
    for (const bool yes : {false, true}) {
        window.reset();
        messages.shown.clear();
        messages.answers = {yes};
        writeSettings({{s("TextWhen"), s("420")}, {s("c2"), s("0")}});
        startWindow();
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_TRUE(messages.shown[0].question);
        EXPECT_TRUE(messages.shown[0].text.contains(s("process 4242 on other-host")))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(messages.shown[0].text.contains(siteFilePath() + s(".lock")));
        messages.shown.clear();
        switchOn();
        EXPECT_EQ(control<QRadioButton>("Option1")->isChecked(), yes) << yes;
        switchOff();
    }
    // Taken over: the list is this run's to save.
    window->watcher().sites().setData(window->watcher().sites().index(0), Qt::Unchecked,
                                      Qt::CheckStateRole);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
    EXPECT_TRUE(readAll(siteFilePath()).startsWith("False\t"));
}
