// "Change History": every alert recorded before it is shown, listed newest first, filtered,
// each change's own difference, exported, and opened from the main window, the alert and the
// keyboard.
#include "core/monitor/changetester.h"

#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// KeepWatching is on here, so monitoring survives an alert: start() clicks Option1 once, and after
// that a pass needs nothing but the clock.
class History : public WindowTest {
protected:
    ChangeTester tester;
    QMap<QString, QString> pages; // what each address shows; none: it cannot be read

    void start() {
        writeSites({{s("http://shop.test/a"), true}, {s("http://news.test/b"), true}});
        writeSettings({{s("TextWhen"), s("60")},
                       {s("c2"), s("0")},
                       {s("c3"), s("0")},
                       {s("KeepWatching"), s("1")}});
        // Tests change pages after this call and expect the next pass to see it. An address
        // missing from pages fails to load, which is how a test makes a site unreadable.
        fetcher.serve(pages);
        startWindow(nullptr, &tester);
        window->show();
        control<QRadioButton>("Option1")->click();
    }
    // Slightly more than the 60 set in TextWhen, so that a whole round fits in each call.
    void pass() { clock.advanceSeconds(62); }
    // Three changes of the first page, a minute or more apart.
    void threeChanges() {
        pages = {{s("http://shop.test/a"), s("Widget price 10 each")},
                 {s("http://news.test/b"), s("news")}};
        start();
        // Each round passes first and changes the page afterwards, so the first pass records price
        // 10 as the starting point. The last change, to 16, is found by the extra pass after the
        // loop. Four passes thus give 10 → 12, 12 → 14 and 14 → 16.
        for (const char* price : {"12", "14", "16"}) {
            pass();
            pages[s("http://shop.test/a")] = s("Widget price %1 each").arg(QLatin1String(price));
        }
        pass();
    }
    // The result is null if no window opened. Closing the window deletes it, so a pointer from
    // here must not be used after that.
    HistoryWindow* openHistory() {
        control<QPushButton>("CommandHistory")->click();
        return window->historyWindow();
    }
    // Reads the model from the top down, so the order of the texts is the order of the list.
    static QStringList column(HistoryWindow* history, int column) {
        QStringList texts;
        for (int row = 0; row < history->model().rowCount(); ++row) {
            texts << history->model().index(row, column).data().toString();
        }
        return texts;
    }
    static void select(HistoryWindow* history, int row) {
        history->list()->setCurrentIndex(history->model().index(row, 0));
    }
};

} // namespace

TEST_F(History, EveryAlertIsListedNewestFirstAndEachShowsItsOwnDifference) {
    threeChanges();
    // Filtered by text, so that other kinds of notification do not count.
    ASSERT_EQ(notifier.bodies.filter(s("Site Changed")).size(), 3);
    auto* button = control<QPushButton>("CommandHistory");
    EXPECT_EQ(button->text(), s("Change &History"));
    HistoryWindow* history = openHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->windowTitle(), s("Change History - Orvedale 2.1"));
    EXPECT_EQ(column(history, HistoryListModel::SummaryColumn),
              (QStringList{s("14 → 16"), s("12 → 14"), s("10 → 12")}));
    EXPECT_EQ(column(history, HistoryListModel::PageColumn),
              QStringList(3, s("http://shop.test/a")));
    EXPECT_EQ(column(history, HistoryListModel::TimeColumn).constLast(), s("12/16/26 9:02:03 AM"));
    // The newest is shown at opening; the oldest shows its own difference, as What Changed does.
    EXPECT_TRUE(history->view()->plainText().contains(s("removed: 14 added: 16")));
    // With the newest first, row 2 is the oldest change, 10 → 12.
    select(history, 2);
    EXPECT_EQ(history->view()->heading(),
              s("http://shop.test/a at 12/16/26 9:02:03 AM: 1 change: 1 word added, 1 removed"));
    EXPECT_TRUE(history->view()->plainText().contains(s("Widget price removed: 10 added: 12 each")))
        << history->view()->plainText().toStdString();

    // From the keyboard: the list follows the arrow keys.
    history->list()->setFocus();
    // One row up from 2 is row 1, the change 12 → 14.
    QTest::keyClick(history->list(), Qt::Key_Up);
    EXPECT_TRUE(history->view()->plainText().contains(s("removed: 12 added: 14")));
    history->findChild<QPushButton*>(s("HistoryCopy"))->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(history->view()->heading()));

    // A change while the window is open joins the list; the change being read stays selected.
    pages[s("http://shop.test/a")] = s("Widget price 18 each");
    pass();
    EXPECT_EQ(column(history, HistoryListModel::SummaryColumn).constFirst(), s("16 → 18"));
    // The new change enters at row 0 and pushes the selected one from row 1 to row 2. Had the
    // selection stayed on its row number, the view would have jumped to 14 → 16.
    EXPECT_EQ(history->list()->currentIndex().row(), 2);
    EXPECT_TRUE(history->view()->plainText().contains(s("removed: 12 added: 14")));

    // Text added right after a word, on a line of its own: the marker stands apart from it.
    pages[s("http://shop.test/a")] = s("Widget price 18 each\nSold out");
    pass();
    select(history, 0);
    EXPECT_TRUE(history->view()->plainText().contains(s("each added:")))
        << history->view()->plainText().toStdString();
}

TEST_F(History, TheFilterFindsAChangeByAWordOfItsAddressOrSummary) {
    threeChanges();
    HistoryWindow* history = openHistory();
    // "SHOP" matches an address in lower case, so case is ignored. "12" leaves out 14 → 16
    // although every time contains 12/16/26, so the time column is not searched. "news" is a
    // watched address that never changed, so it has no rows.
    const struct {
        const char* filter;
        QStringList summaries;
    } cases[] = {
        {"SHOP", {s("14 → 16"), s("12 → 14"), s("10 → 12")}},
        {"12", {s("12 → 14"), s("10 → 12")}},
        {"news", {}},
        {"%", {}}, // no wildcard of the database's own
        {"", {s("14 → 16"), s("12 → 14"), s("10 → 12")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        history->filterBox()->setText(QLatin1String(c.filter));
        EXPECT_EQ(column(history, HistoryListModel::SummaryColumn), c.summaries);
    }
    history->filterBox()->setText(s("news"));
    EXPECT_EQ(history->view()->heading(), s("No change matches"));
    EXPECT_EQ(history->filterBox()->accessibleName(), s("Filter"));
}

TEST_F(History, ExportWritesTheListedChangesForASpreadsheet) {
    threeChanges();
    HistoryWindow* history = openHistory();
    // All three summaries contain "→ 1", so every row stays listed while the filter also has to
    // cope with a character outside ASCII.
    history->filterBox()->setText(s("→ 1"));
    // Stands in for the file name a user would pick in the save dialog.
    desktop.saveTo = dir.filePath(s("changes.csv"));
    history->findChild<QPushButton*>(s("HistoryExport"))->click();
    QFile file(desktop.saveTo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The three leading bytes are the UTF-8 byte order mark, by which a spreadsheet can tell the
    // encoding and show the arrow correctly.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFTime,Address,Summary,Added,Removed\r\n"));
    const QStringList lines = QString::fromUtf8(bytes).split(s("\r\n"));
    // The file ends with a line break, so splitting gives an empty fifth part after the header and
    // three rows.
    ASSERT_EQ(lines.size(), 5) << lines.join(s("|")).toStdString(); // header, 3 rows, end
    // Added comes before Removed, so the row for 14 → 16 ends in 16,14.
    EXPECT_TRUE(lines[1].endsWith(s(",http://shop.test/a,14 → 16,16,14")))
        << lines[1].toStdString();
    EXPECT_TRUE(messages.shown.empty());

    // The folder does not exist, so the file cannot be created and the user must be told.
    desktop.saveTo = dir.filePath(s("no such folder/changes.csv"));
    history->findChild<QPushButton*>(s("HistoryExport"))->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(s("The changes could not be exported to ")));
}

TEST_F(History, ASpellOfFailuresIsListedWithItsEnd) {
    pages = {{s("http://news.test/b"), s("news")}};
    start();
    for (int i = 0; i < 3; ++i) {
        pass();
    }
    pages[s("http://shop.test/a")] = s("back");
    pass();
    HistoryWindow* history = openHistory();
    // Three failed passes and the recovery make one row, and the first text read after the
    // failures is not listed as a change.
    ASSERT_EQ(history->model().rowCount(), 1);
    const QString summary =
        history->model().index(0, HistoryListModel::SummaryColumn).data().toString();
    // From the first failure; it ended at the pass that read the page again.
    EXPECT_EQ(summary, s("Could not be read: http://shop.test/a could not be read: "
                         "net::ERR_CONNECTION_REFUSED (until 12/16/26 9:04:11 AM)"));
    EXPECT_EQ(history->view()->heading(), s("http://shop.test/a could not be read from 12/16/26 "
                                            "9:00:59 AM until 12/16/26 9:04:11 AM"));
}

TEST_F(History, OpenedFromTheAlertAndByAScreenReaderAndKeepsItsSize) {
    threeChanges();
    AlertWindow* alert = window->alerts().alertWindow();
    ASSERT_NE(alert, nullptr);
    auto* fromAlert = alert->findChild<QPushButton*>(s("CommandHistory"));
    ASSERT_NE(fromAlert, nullptr);
    EXPECT_EQ(fromAlert->text(), s("Change History"));
    // The button must lie wholly inside the alert window, not cut off at its edge.
    EXPECT_TRUE(alert->rect().contains(fromAlert->geometry()));
    fromAlert->click();
    HistoryWindow* history = window->historyWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    history->resize(900, 610);
    QTest::keyClick(history, Qt::Key_Escape);
    // The closed window is deleted through a posted event. No event loop runs here to deliver it,
    // so the test does so itself before expecting null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->historyWindow(), nullptr);
    EXPECT_EQ(storedSettings().value(s("HistoryWindowSize")), s("900x610"));

    // Through the accessibility interface, as a screen reader presses it.
    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(control<QPushButton>("CommandHistory"));
    ASSERT_NE(button, nullptr);
    // The accessible name drops the "&" that marks the shortcut letter in the button's text.
    EXPECT_EQ(button->text(QAccessible::Name), s("Change History"));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is animated, as a click by hand.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->historyWindow() != nullptr; }));
    // Fetched anew, as the earlier window was deleted. The new one must take over the stored size
    // and list the same three changes.
    history = window->historyWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->size(), QSize(900, 610));
    EXPECT_EQ(history->model().rowCount(), 3);
}

TEST_F(History, AHistoryThatCannotRecordStopsNoAlertAndSaysWhy) {
    // A plain file with the folder's name keeps the folder from being created. It must be there
    // before threeChanges(), which starts the window.
    QFile blocker(dir.filePath(s("history"))); // where its folder would be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    threeChanges();
    EXPECT_EQ(notifier.bodies.filter(s("Site Changed")).size(), 3);
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    HistoryWindow* history = openHistory();
    auto* problem = history->findChild<QLabel*>(s("HistoryProblem"));
    ASSERT_NE(problem, nullptr);
    // isHidden tells whether the label itself was hidden, regardless of whether its parents are on
    // screen.
    EXPECT_FALSE(problem->isHidden());
    EXPECT_TRUE(problem->text().startsWith(s("The change history in ")))
        << problem->text().toStdString();
    // None of the three alerts was recorded, so the view reads as it does for an empty history.
    EXPECT_EQ(history->view()->heading(), s("No changes yet"));
}
