// "Keep watching after alerts and errors": monitoring goes on after a hit and through pages
// that cannot be read, and the user hears of such a page once, and once when it is back.
#include "core/monitor/changetester.h"
#include "core/sites/sitefile.h"

#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QRadioButton>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// Runs the window with the real ChangeTester, so that alerts come from comparing page texts. Tests
// change the map of pages after the window has started and rely on the next pass reading the
// changed text.
class KeepWatching : public WindowTest {
protected:
    ChangeTester tester;
    QMap<QString, QString> pages; // what each address shows; none: it cannot be read

    void start(bool keepWatching) {
        writeSites({{s("http://a.test/"), true}, {s("http://b.test/"), true}});
        watch(keepWatching);
    }
    // Monitoring on over the site file as written, the sound played at a hit when asked.
    void watch(bool keepWatching, bool playSound = false) {
        // The settings are written before the window starts, because it reads them then. The wait
        // of 60 stays above the 30 seconds below which switching on asks a question, so no answer
        // has to be prepared.
        writeSettings({{s("TextWhen"), s("60")},
                       {s("c2"), playSound ? s("1") : s("0")},
                       {s("c3"), s("0")},
                       {s("CheckEmail"), s("1")},
                       {s("KeepWatching"), keepWatching ? s("1") : s("0")}});
        fetcher.serve(pages);
        startWindow(nullptr, &tester);
        window->show();
        control<QRadioButton>("Option1")->click();
        messages.shown.clear();
    }
    // Covers one pass. Switching on counts the first tick, so with a wait of 60 the first pass
    // begins after 59 seconds, and a later one begins 60 ticks after the one before it ended. The
    // pause of two seconds after an entry is part of the pass, so 62 seconds are enough with one
    // entry or with two.
    void pass() { clock.advanceSeconds(62); }
    bool on() const { return control<QRadioButton>("Option1")->isChecked(); }
    QVariant entryData(int position, int role) const {
        auto* list = control<QListView>("List1");
        return list->model()->index(position, 0).data(role);
    }
    // Picks the notifications that contain the given words. Tests count them by kind this way,
    // since one pass may bring notifications of several kinds.
    QStringList told(const char* what) const { return notifier.bodies.filter(QLatin1String(what)); }
};

} // namespace

TEST_F(KeepWatching, TheOptionIsStoredAndOffByDefault) {
    // No settings are written here, so the box shows what holds when nothing is stored.
    writeSites({{s("http://a.test/"), true}});
    startWindow();
    auto* box = control<QCheckBox>("CheckKeepWatching");
    EXPECT_EQ(box->text(), s("Keep watching after alerts and errors"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->toolTip().isEmpty());
    box->setChecked(true);
    EXPECT_EQ(storedSettings().value(s("KeepWatching")), s("1"));
}

TEST_F(KeepWatching, WithoutItAPageThatCannotBeReadHaltsMonitoringAsBefore) {
    // The first entry has no text in the map, so reading it fails, while the second could be read.
    pages = {{s("http://b.test/"), s("page B")}};
    start(false);
    ASSERT_EQ(messages.shown.size(), 0u); // the first pass comes after the wait
    pass();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.endsWith(s("\r\n140")));
    // Halting means that the clock itself is off, so no later pass would try the page again. With
    // the option on, the same failure leaves the clock running.
    EXPECT_FALSE(window->watcher().cycle().isTimerEnabled());
}

TEST_F(KeepWatching, APageThatCannotBeReadIsMarkedToldOnceAfterThreePassesAndOnceWhenBack) {
    pages = {{s("http://b.test/"), s("page B")}};
    start(true);
    pass();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
    EXPECT_TRUE(window->watcher().cycle().isTimerEnabled());
    EXPECT_TRUE(fetcher.urls().contains(s("http://b.test/"))); // the pass went on
    // The clock starts at 9:00:00 and the first pass comes after 59 seconds, which is the time the
    // mark gives. It names the first failure, so later failures in a row do not belong in it.
    const QString mark = entryData(0, Qt::ToolTipRole).toString();
    EXPECT_TRUE(mark.startsWith(s("Could not be read since 12/16/26 9:00:59 AM: ")))
        << mark.toStdString();
    EXPECT_TRUE(mark.endsWith(s("net::ERR_CONNECTION_REFUSED")));
    // The icon says nothing to a screen reader, so the same sentence is given as the description.
    EXPECT_EQ(entryData(0, Qt::AccessibleDescriptionRole).toString(), mark);
    EXPECT_FALSE(entryData(0, Qt::DecorationRole).isNull());
    EXPECT_TRUE(entryData(1, Qt::DecorationRole).isNull());
    EXPECT_TRUE(trayIcon.warning);
    EXPECT_EQ(trayIcon.tip, s("1 of the watched pages cannot be read - Orvedale"));
    EXPECT_TRUE(notifier.bodies.isEmpty());

    // These are the second and third failures in a row; the third is the one that is told, by
    // notification and by mail.
    pass();
    pass();
    EXPECT_EQ(told("could not be read since").size(), 1);
    EXPECT_EQ(email.notices, QStringList{s("Orvedale: http://a.test/ cannot be read")});
    EXPECT_EQ(email.mails, 0); // no mail of the user's form for a change
    // A fourth failure adds nothing: the page has been told of already and stays so until it can
    // be read.
    pass();
    EXPECT_EQ(told("could not be read since").size(), 1);

    // Reading the page again takes back the mark, the icon and the tray's warning, and is told
    // once because the failure had been told.
    pages[s("http://a.test/")] = s("page A");
    pass();
    EXPECT_EQ(told("can be read again"), QStringList{s("http://a.test/ can be read again")});
    EXPECT_TRUE(entryData(0, Qt::ToolTipRole).toString().isEmpty());
    EXPECT_TRUE(entryData(0, Qt::DecorationRole).isNull());
    EXPECT_FALSE(trayIcon.warning);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(on());
}

TEST_F(KeepWatching, AShortFailureIsMarkedButNobodyIsToldOfIt) {
    pages = {{s("http://b.test/"), s("page B")}};
    start(true);
    // Two failures stay one short of the three that are told. As the failure was not told, the
    // return is not told either: the list of notifications is empty to the end.
    pass();
    pass();
    pages[s("http://a.test/")] = s("page A");
    pass();
    EXPECT_TRUE(notifier.bodies.isEmpty());
    EXPECT_TRUE(entryData(0, Qt::ToolTipRole).toString().isEmpty());
}

TEST_F(KeepWatching, AfterAHitMonitoringGoesOnAndAFurtherChangeAlertsAgain) {
    pages = {{s("http://a.test/"), s("price 10")}, {s("http://b.test/"), s("page B")}};
    start(true);
    // The first pass has nothing to compare with and takes "price 10" as the text to compare with
    // later.
    pass();
    pages[s("http://a.test/")] = s("price 12");
    pass();
    ASSERT_EQ(told("Site Changed").size(), 1);
    // The time in the entry's tooltip is compared with the alert window's: section(..., 1) takes
    // what follows " Site Changed at " in its text.
    EXPECT_TRUE(on());
    // The entry says when it last changed; the other says nothing.
    EXPECT_EQ(entryData(0, Qt::ToolTipRole).toString(),
              s("Last change seen at ") +
                  window->alerts().alertWindow()->alertText().section(s(" Site Changed at "), 1));
    EXPECT_TRUE(entryData(0, Qt::DecorationRole).isNull());
    EXPECT_TRUE(entryData(1, Qt::ToolTipRole).toString().isEmpty());
    EXPECT_TRUE(window->watcher().cycle().isTimerEnabled());
    // The page still says "price 12". It is now compared with that text and no longer with "price
    // 10", so the same change does not alert twice.
    pass();
    EXPECT_EQ(told("Site Changed").size(), 1);
    pages[s("http://a.test/")] = s("price 14");
    // Half a minute is less than the wait of 60, so it brings no pass of its own; it only moves
    // the pass that finds "price 14" to a later time.
    clock.advanceSeconds(30);
    pass();
    ASSERT_EQ(told("Site Changed").size(), 2);
    EXPECT_EQ(window->alerts().alertWindow()->alertText(),
              told("Site Changed").last().section(QLatin1Char('\n'), 0, 0));
}

TEST_F(KeepWatching, WhatPagesAreComparedWithThatCannotBeKeptIsToldOnceAndStopsNothing) {
    // A plain file takes the name the folder needs, so the folder cannot be made and keeping the
    // texts fails.
    QFile blocker(dir.filePath(s("page-memory"))); // where its folder would be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    pages = {{s("http://a.test/"), s("price 10")}};
    writeSites({{s("http://a.test/"), true}});
    watch(true);
    pass();
    const QStringList kept = told("could not be kept");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].startsWith(s("What a page is compared with could not be kept in ") +
                                   dir.filePath(s("page-memory"))))
        << kept[0].toStdString();
    EXPECT_EQ(control<QLabel>("Label44")->text(), kept[0]);
    pages[s("http://a.test/")] = s("price 12");
    // The change from 10 to 12 is found although nothing could be written, so the comparison does
    // not depend on the file. The failure to keep the text is not told a second time.
    pass();
    EXPECT_EQ(told("Site Changed").size(), 1);
    EXPECT_EQ(told("could not be kept").size(), 1);
    EXPECT_TRUE(on());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
}

TEST_F(KeepWatching, APassThatComesDueWithoutANetworkWaitsForItAndCountsNoFailure) {
    pages = {{s("http://a.test/"), s("page A")}, {s("http://b.test/"), s("page B")}};
    network.down = true;
    start(true);
    // Five minutes would hold several passes at a wait of 60. None of them fetches, and none
    // counts towards the three failures after which a page is told of.
    clock.advanceSeconds(300);
    EXPECT_TRUE(fetcher.calls.empty());
    EXPECT_EQ(control<QLabel>("Label44")->text(), s("Waiting for the network"));
    EXPECT_TRUE(entryData(0, Qt::ToolTipRole).toString().isEmpty());
    network.down = false;
    // The due pass starts with the next second instead of after a new wait. The second address is
    // fetched in the same step, because the pause between entries moves the clock on by itself.
    clock.advanceSeconds(1);
    EXPECT_EQ(fetcher.urls(), (QStringList{s("http://a.test/"), s("http://b.test/")}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(KeepWatching, ATextFoundIsToldOnceWhileItStaysAndAgainWhenItComesBack) {
    SiteOptions site;
    site.url = s("http://a.test/");
    site.notifyAnyChange = false;
    site.notifySpecificText = true;
    site.scanText = s("In stock");
    // The entry is encoded by hand because writeSites takes just addresses and ticks, and this one
    // needs its own conditions.
    writeSiteFile(encodeSiteFile({{encodeSiteEntry(site), true}}));
    pages = {{s("http://a.test/"), s("In stock")}};
    watch(true, true);
    // The text is there in all four passes, yet it alerts and plays the sound once.
    for (int i = 0; i < 4; ++i) {
        pass();
    }
    EXPECT_EQ(told("Site Changed").size(), 1);
    EXPECT_EQ(soundPlayer.starts.size(), 1);
    pages[s("http://a.test/")] = s("Sold out");
    // Two passes without the text alert nobody, but they end the earlier find, so the text counts
    // as new when it returns.
    pass();
    pass();
    EXPECT_EQ(told("Site Changed").size(), 1);
    pages[s("http://a.test/")] = s("Back: In stock");
    pass();
    pass();
    EXPECT_EQ(told("Site Changed").size(), 2);
    EXPECT_EQ(soundPlayer.starts.size(), 2);
    EXPECT_TRUE(on());
}

TEST_F(KeepWatching, APageWhoseRulesFindNothingToJudgeCountsAsUnreadNotAsAChange) {
    SiteOptions priced;
    priced.url = s("http://a.test/");
    NumberRule below;
    below.value = 10;
    priced.rules.number = below;
    writeSiteFile(encodeSiteFile({{encodeSiteEntry(priced), true}}));
    pages = {{s("http://a.test/"), s("Price 12.00")}};
    watch(true);
    pass(); // the baseline
    // The page is still delivered, but it holds no number for the rule to judge. It goes the way
    // of a page that cannot be read, with "no number found" as the reason.
    pages[s("http://a.test/")] = s("Price on request");
    // Bound to the constant, so the test follows if the number of passes before telling changes.
    for (int n = 0; n < Unreadable::kPassesBeforeTelling; ++n) {
        pass();
    }
    EXPECT_EQ(told("could not be read since").size(), 1);
    EXPECT_TRUE(entryData(0, Qt::ToolTipRole).toString().endsWith(s("no number found")));
    EXPECT_TRUE(told("Site Changed").isEmpty());

    pages[s("http://a.test/")] = s("Price 9.00");
    pass();
    EXPECT_EQ(told("can be read again").size(), 1);
    // Compared with the last text that held a number: the fall below 10 alerts.
    EXPECT_EQ(told("Site Changed").size(), 1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(on());
}
