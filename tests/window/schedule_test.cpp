// A schedule per page: its own interval, its hours, paused, and read at once when asked.
#include "core/monitor/changetester.h"
#include "core/sites/sitefile.h"

#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QAction>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// Everything but the address keeps its default, so such a page has no schedule of its own and is
// read at every pass.
SiteOptions page(const char* url) {
    SiteOptions options;
    options.url = QString::fromUtf8(url);
    return options;
}

class Schedules : public WindowTest {
protected:
    ChangeTester tester;
    // serve() keeps a reference to this map, not a copy, so it has to live as long as the fetches
    // do; a local in start() would be gone by the first pass.
    QMap<QString, QString> pages{{s("http://a.test/"), s("A")},
                                 {s("http://b.test/"), s("B")},
                                 {s("http://c.test/"), s("C")}};

    // All sites are written ticked. Pass `on` as false when the test wants to switch monitoring on
    // itself.
    void start(const std::vector<SiteOptions>& sites, bool on = true) {
        QVector<SiteItem> items;
        for (const SiteOptions& site : sites) {
            items.push_back({encodeSiteEntry(site), true});
        }
        writeSiteFile(encodeSiteFile(items));
        writeSettings({{s("TextWhen"), s("60")}, {s("c2"), s("0")}, {s("KeepWatching"), s("1")}});
        fetcher.serve(pages);
        startWindow(nullptr, &tester);
        window->show();
        if (on) {
            control<QRadioButton>("Option1")->click();
        }
    }
    // Gives empty bytes when the file cannot be opened.
    QByteArray readSiteFile() const {
        QFile file(siteFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int reads(const char* url) const { return int(fetcher.urls().count(QString::fromUtf8(url))); }
    QListView* list() const { return control<QListView>("List1"); }
    // The remark is the row's tooltip; it is empty for a page with nothing to say about its
    // schedule.
    QString remark(int row) const {
        return list()->model()->index(row, 0).data(Qt::ToolTipRole).toString();
    }
};

} // namespace

TEST_F(Schedules, APageOnItsOwnIntervalIsReadOnlyWhenItIsDue) {
    SiteOptions everyFiveMinutes = page("http://b.test/");
    everyFiveMinutes.schedule.interval = CheckInterval{5, IntervalUnit::Minutes};
    start({page("http://a.test/"), everyFiveMinutes});
    for (int pass = 0; pass < 20; ++pass) {
        // Each step covers the 60-second wait and the short pauses around a pass.
        clock.advanceSeconds(62);
    }
    std::vector<QDateTime> atA;
    std::vector<QDateTime> atB;
    for (const RecordingFetcher::Call& call : fetcher.calls) {
        (call.url == s("http://a.test/") ? atA : atB).push_back(call.at);
    }
    ASSERT_GE(atA.size(), 18u);
    for (size_t n = 1; n < atA.size(); ++n) {
        EXPECT_LE(atA[n - 1].secsTo(atA[n]), 65); // at every pass: W and its pauses
    }
    // With passes about 62 seconds apart, the fourth after a read comes at 248 seconds, too early
    // for a 300-second interval, and the fifth at 310. So b is read at passes 1, 6, 11 and 16 of
    // the twenty.
    ASSERT_GE(atB.size(), 4u);
    for (size_t n = 1; n < atB.size(); ++n) {
        const qint64 apart = atB[n - 1].secsTo(atB[n]);
        // A read may come late by up to one pass, but not early.
        EXPECT_GE(apart, 300);
        EXPECT_LT(apart, 300 + 63); // at the first pass after it came due
    }
    EXPECT_TRUE(remark(1).startsWith(s("Next check at "))) << remark(1).toStdString();
    EXPECT_TRUE(remark(0).isEmpty());
}

TEST_F(Schedules, OutsideItsHoursAPageIsNeverReadButCheckNowReadsItOnce) {
    SiteOptions evenings = page("http://c.test/");
    // The fake clock starts at nine in the morning and five passes take it only some five minutes
    // on, far from the hour between 22:00 and 23:00.
    evenings.schedule.activeHours = ActiveHours{0x7f, QTime(22, 0), QTime(23, 0)};
    start({page("http://a.test/"), evenings}, false);
    control<QRadioButton>("Option1")->click();
    for (int pass = 0; pass < 5; ++pass) {
        clock.advanceSeconds(62);
    }
    EXPECT_EQ(reads("http://c.test/"), 0);
    EXPECT_TRUE(remark(1).startsWith(s("Outside active hours (from "))) << remark(1).toStdString();

    // Also while monitoring is off.
    control<QRadioButton>("Option2")->click();
    // Check now goes past both the hours and the switched-off monitoring, and reads the page
    // before the call returns.
    chooseFromListMenu(1, "RmenuCheckNow");
    EXPECT_EQ(reads("http://c.test/"), 1);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
}

TEST_F(Schedules, APausedPageIsNotReadUntilItIsResumedAndTheTrayCountsIt) {
    start({page("http://a.test/"), page("http://b.test/")});
    chooseFromListMenu(1, "RmenuPause");
    // The pause is kept in the entry's own text and is in the site file at once, without waiting
    // for the program to close.
    EXPECT_TRUE(decodeSiteEntry(window->watcher().sites().at(1).item().text).schedule->paused);
    EXPECT_TRUE(readSiteFile().contains("\"paused\":true"));
    // Counted after the pause, so any earlier read does not matter.
    const int before = reads("http://b.test/");
    clock.advanceSeconds(62);
    clock.advanceSeconds(62);
    EXPECT_EQ(reads("http://b.test/"), before);
    EXPECT_EQ(remark(1), s("Paused"));
    EXPECT_TRUE(trayIcon.tip.startsWith(s("1 paused; "))) << trayIcon.tip.toStdString();
    // The menu is opened by hand here because chooseFromListMenu() would trigger the action, and
    // only its changed caption is wanted.
    auto* menu = window->findChild<QMenu*>(s("Rmenu"));
    const QRect shown = list()->visualRect(list()->model()->index(1, 0));
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, shown.center());
    EXPECT_EQ(menu->findChild<QAction*>(s("RmenuPause"))->text(), s("&Resume"));
    menu->hide();

    chooseFromListMenu(1, "RmenuPause");
    clock.advanceSeconds(62);
    EXPECT_EQ(reads("http://b.test/"), before + 1);
    // Resuming takes the key out of the file altogether instead of storing false.
    EXPECT_FALSE(readSiteFile().contains("paused"));
}

TEST_F(Schedules, AfterASleepEachOverduePageIsReadOnce) {
    SiteOptions hourly = page("http://b.test/");
    hourly.schedule.interval = CheckInterval{1, IntervalUnit::Hours};
    start({page("http://a.test/"), hourly});
    clock.advanceSeconds(62);
    ASSERT_EQ(reads("http://b.test/"), 1);
    // Eight hours hold 480 waits of 60 seconds and eight hourly turns, yet one pass afterwards
    // reads each page a single time.
    clock.suspend(8 * 3600);
    clock.advanceSeconds(62);
    EXPECT_EQ(reads("http://a.test/"), 2);
    EXPECT_EQ(reads("http://b.test/"), 2); // once, not once per hour missed
    // The hourly page counts its next turn from the read after the sleep, so this pass leaves it
    // out.
    clock.advanceSeconds(62);
    EXPECT_EQ(reads("http://b.test/"), 2);
}
