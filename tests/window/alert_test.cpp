/*
 * Checks what happens when a watched page changes: the alert window, the sound and its repeats,
 * the desktop notification, the mail and the window that shows the differences. The tests drive
 * the main window through its controls and read the outcome from the fixture's recorders for
 * sounds, notifications, mails and message boxes. Time is the fixture's clock, which moves only
 * when a test advances it, so repeats can be checked to the millisecond. The first group sets off
 * a hit by hand or through a scripted change test; the second feeds two versions of a page to the
 * real one.
 */
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include "common/launchtoken.h"
#include "core/monitor/changetester.h"
#include "gui/windows/changeswindow.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

using namespace orvedale;
using namespace orvedale::testing;

class Alerts : public WindowTest {
protected:
    void SetUp() override {
        // Two ticked entries, so that a test can see the pass go on to the second after a hit on
        // the first.
        writeSites({{s("http://a.test/"), true}, {s("http://b.test/"), true}});
        writeSettings({{s("TextWhen"), s("1")}, {s("Text2"), s("/my sounds/bell.wav")}});
        startWindow();
        window->show();
        // Drops whatever was shown while the window started, so that tests can count boxes from
        // zero.
        messages.shown.clear();
    }
    // The page text, the position of the hit and the answer to the question asked at switching on
    // must be in place before the click, because the first pass runs within it.
    void hitOnFirstEntry() {
        fetcher.text = s("page");
        changeTest.hitPosition = 0;
        messages.answers = {true};
        control<QRadioButton>("Option1")->click();
    }
    AlertWindow* alertWindow() { return window->alerts().alertWindow(); }
    // The player gets the sound file and the launch token as one argument, joined by the
    // separator. The space in the path shows that it is passed on unquoted and unsplit.
    QString playerArgument() const {
        return s("/my sounds/bell.wav") + QLatin1String(kTokenSeparator) +
               QLatin1String(kLaunchToken);
    }
    void setPlay(bool once, bool continuously) {
        control<QCheckBox>("Check2")->setChecked(once);
        control<QCheckBox>("Check3")->setChecked(continuously);
    }
};

TEST_F(Alerts, AHitSwitchesOffPlaysOnceAndNamesThePageAndTheTime) {
    setPlay(true, false);
    hitOnFirstEntry();
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(window->watcher().cycle().isTimerEnabled());
    EXPECT_EQ(soundPlayer.starts, QStringList{playerArgument()});
    ASSERT_NE(alertWindow(), nullptr);
    EXPECT_TRUE(alertWindow()->isVisible());
    EXPECT_EQ(alertWindow()->alertText(), s("http://a.test/ Site Changed at 12/16/26 9:00:00 AM"));
    EXPECT_EQ(alertWindow()->windowTitle(), s("Orvedale 2.1 - www.orvedale.example"));
    EXPECT_TRUE(alertWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(alertWindow()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(notifier.bodies, QStringList{alertWindow()->alertText()});
    EXPECT_EQ(email.mails, 0);
    // The pass went on to the next ticked entry, loaded it, and ended there.
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(), s("http://b.test/"));
    EXPECT_EQ(fetcher.calls.size(), 1u);

    // Ten seconds would hold five repeats at one every 2 seconds; with only the single play ticked
    // none may come.
    clock.advanceSeconds(10);
    EXPECT_EQ(soundPlayer.starts.size(), 1);
}

TEST_F(Alerts, TheRepeatsFollowPlayContinuouslyTickByTick) {
    setPlay(false, true);
    raiseAlert();
    EXPECT_TRUE(soundPlayer.starts.isEmpty());
    // The first repeat is due at 2000 ms: nothing at 1999, one start a millisecond later. The next
    // 4000 ms bring those due at 4000 and 6000, three in all.
    clock.advance(1999);
    EXPECT_TRUE(soundPlayer.starts.isEmpty());
    clock.advance(1);
    EXPECT_EQ(soundPlayer.starts.size(), 1);
    clock.advance(4000);
    EXPECT_EQ(soundPlayer.starts.size(), 3);
    control<QCheckBox>("Check3")->setChecked(false);
    clock.advance(4000);
    EXPECT_EQ(soundPlayer.starts.size(), 3);
    // The timer went on ticking while the box was unticked, so the next tick plays again without a
    // new alert. The box and the sound's path are read at each tick, which is why the new file is
    // used at once.
    control<QCheckBox>("Check3")->setChecked(true);
    control<QLineEdit>("Text2")->setText(s("/other.wav"));
    clock.advance(2000);
    EXPECT_EQ(soundPlayer.starts.last(), s("/other.wav::") + QLatin1String(kLaunchToken));
}

TEST_F(Alerts, ASecondAlertReusesTheWindowAndOkStopsTheRepeats) {
    setPlay(true, true);
    raiseAlert();
    AlertWindow* first = alertWindow();
    first->move(40, 50);
    clock.advance(1000);
    // The alert names the address that stands in the URL box, so changing the box gives the second
    // alert a text of its own.
    control<QLineEdit>("TextUrls")->setText(s("http://c.test/"));
    raiseAlert();
    EXPECT_EQ(alertWindow(), first);
    EXPECT_EQ(first->pos(), QPoint(40, 50));
    EXPECT_EQ(first->alertText(), s("http://c.test/ Site Changed at 12/16/26 9:00:01 AM"));
    // One start for each alert so far. The repeat is due 2000 ms after the first alert, so another
    // 1000 ms brings the third start; a timer restarted by the second alert would still be silent
    // then.
    EXPECT_EQ(soundPlayer.starts.size(), 2);
    clock.advance(1000); // the window's rhythm is not restarted
    EXPECT_EQ(soundPlayer.starts.size(), 3);

    first->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(alertWindow(), nullptr);
    clock.advance(10000);
    EXPECT_EQ(soundPlayer.starts.size(), 3);

    // After OK the next alert makes a new window and plays its one sound at once, the fourth
    // start.
    raiseAlert();
    ASSERT_NE(alertWindow(), nullptr);
    EXPECT_EQ(soundPlayer.starts.size(), 4);
}

TEST_F(Alerts, EmailIsSentWhenTicked) {
    control<QCheckBox>("CheckEmail")->setChecked(true);
    raiseAlert();
    EXPECT_EQ(email.mails, 1);
}

TEST_F(Alerts, APlayerThatCannotStartTakesNothingElseOfTheAlertWithIt) {
    setPlay(true, false);
    control<QCheckBox>("CheckEmail")->setChecked(true);
    soundPlayer.startable = false;
    hitOnFirstEntry();
    ASSERT_NE(alertWindow(), nullptr);
    EXPECT_TRUE(alertWindow()->isVisible());
    EXPECT_EQ(notifier.bodies, QStringList{alertWindow()->alertText()});
    EXPECT_EQ(email.mails, 1);
    // The 30-second question, the missing sound file, then what became of the sound.
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[2].text,
              s("The sound player Tollak could not be started from the program's folder"));
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
}

TEST_F(Alerts, APlayerThatCannotStartFromTheWindowIsReportedOnce) {
    setPlay(false, true);
    soundPlayer.startable = false;
    raiseAlert();
    // 20000 ms at one try every 2000 ms make ten tries. The player is tried again each time, but
    // the user is told only once.
    clock.advance(20000);
    EXPECT_EQ(soundPlayer.starts.size(), 10);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(s("Tollak")));
}

// A watched price goes from £10 to £12, found by the real change test.
class WhatChanged : public WindowTest {
protected:
    // Given to startWindow() in place of the fixture's scripted test, so that hits and differences
    // come from a real comparison.
    ChangeTester tester;

    void SetUp() override {
        SiteOptions site;
        site.url = s("http://shop.test/item");
        writeSiteFile(encodeSiteFile({{encodeSiteEntry(site), true}}));
        writeSettings({{s("TextWhen"), s("1")},
                       {s("c2"), s("0")},
                       {s("c3"), s("0")},
                       {s("CheckEmail"), s("1")}});
        startWindow(nullptr, &tester);
        window->show();
        // The first check only gives the tester something to compare with; the second differs from
        // it in one word and raises the alert that the tests look at.
        check("Widget\r\nPrice: £10 each\r\nIn stock");
        check("Widget\r\nPrice: £12 each\r\nIn stock");
        messages.shown.clear();
    }
    // Switching on runs one pass and switching off ends the watch, so each call is a single
    // reading. The answer is set anew because every switching on asks its question.
    void check(const char* page) {
        fetcher.text = s(page);
        messages.answers = {true};
        control<QRadioButton>("Option1")->click();
        control<QRadioButton>("Option2")->click();
    }
};

TEST_F(WhatChanged, TheNotificationTheMailAndTheChangesWindowSayWhatChanged) {
    ASSERT_NE(window->alerts().alertWindow(), nullptr);
    ASSERT_EQ(notifier.bodies.size(), 1);
    // The notification adds one line to the alert's text with the old and the new word. The mail
    // gets the same change as a removed and an added line, without the words around it.
    EXPECT_EQ(notifier.bodies[0], window->alerts().alertWindow()->alertText() + s("\n£10 → £12"));
    EXPECT_EQ(email.changes, QStringList{s("- £10\r\n+ £12")});

    AlertWindow* alert = window->alerts().alertWindow();
    auto* whatChanged = alert->findChild<QPushButton*>(s("CommandChanges"));
    ASSERT_NE(whatChanged, nullptr);
    EXPECT_EQ(whatChanged->text(), s("What Changed"));
    EXPECT_TRUE(whatChanged->isEnabled());
    // The button must be reachable with the Tab key, not only with the mouse.
    EXPECT_NE(whatChanged->focusPolicy() & Qt::TabFocus, 0);
    whatChanged->click();

    ChangesWindow* changes = window->alerts().changesWindow();
    ASSERT_NE(changes, nullptr);
    EXPECT_TRUE(changes->isVisible());
    EXPECT_EQ(changes->heading(), s("http://shop.test/item at 12/16/26 9:00:02 AM: 1 change: 1 "
                                    "word added, 1 removed"));
    // Asks for the text that a screen reader would get. Removed and added words have to be
    // announced in words there, since colours and strokes are not heard.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(changes->changesView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->textInterface(), nullptr);
    const QString heard = view->textInterface()->text(0, view->textInterface()->characterCount());
    EXPECT_TRUE(heard.contains(s("Price: removed: £10 added: £12 each"))) << heard.toStdString();

    QTest::keyClick(changes, Qt::Key_Escape);
    EXPECT_FALSE(changes->isVisible());
}

TEST_F(WhatChanged, WithNoTextsToCompareTheButtonCannotBePressed) {
    // Closes the alert from SetUp first, so that the button looked up below belongs to the new
    // alert, which has no pair of texts behind it.
    window->alerts().alertWindow()->close();
    raiseAlert(); // no hit behind it, as by hand
    auto* whatChanged =
        window->alerts().alertWindow()->findChild<QPushButton*>(s("CommandChanges"));
    EXPECT_FALSE(whatChanged->isEnabled());
    EXPECT_EQ(notifier.bodies.last(), window->alerts().alertWindow()->alertText());
    EXPECT_EQ(email.changes.last(), QString());
}
