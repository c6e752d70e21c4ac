// Page Options edits a listed entry where it stands; the page stays the same page.
#include "core/monitor/changetester.h"
#include "core/schedule/schedulejson.h"
#include "gui/dialogs/pageoptionsdialog.h"

#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

class PageOptions : public WindowTest {
protected:
    ChangeTester tester;
    QMap<QString, QString> pages;      // what each address shows now
    std::vector<SiteOptions> asked;    // what the dialog was shown, each time
    std::optional<SiteOptions> answer; // what it gives back: none for Cancel

    // The site list and settings are written before the window starts, so that it reads them as it
    // would at a normal start. The 60 stored for TextWhen is the interval that pass() counts on.
    void start(const std::vector<std::pair<QString, bool>>& sites) {
        writeSites(sites);
        writeSettings({{s("TextWhen"), s("60")}, {s("c2"), s("0")}});
        // The fetcher has already noted the call when this hook runs, so calls.back() is the page
        // being read now. An address missing from `pages` reads as empty text.
        fetcher.onFetch = [this](int) { fetcher.text = pages.value(fetcher.calls.back().url); };
        startWindow(nullptr, &tester);
        window->setPageOptionsAsk([this](const WatchedPage& page) {
            asked.push_back(page.options());
            return answer;
        });
        window->show();
        // Boxes raised during the start are dropped, so the tests count from zero.
        messages.shown.clear();
    }
    QListView* list() { return control<QListView>("List1"); }
    void highlight(int row) {
        list()->selectionModel()->setCurrentIndex(list()->model()->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect);
    }
    // Page Options on the highlighted entry, with `url` as the new address.
    void editUrl(int row, const QString& url) {
        highlight(row);
        // Starting from the entry's present options keeps the address the single difference, so
        // what follows can be put down to the new URL.
        answer = window->watcher().sites().at(row).options();
        answer->url = url;
        control<QPushButton>("CommandPageOptions")->click();
    }
    // Advancing the clock by the stored interval of 60 seconds makes one round of checks. With one
    // listed site, two calls give two fetches.
    void pass() {
        control<QRadioButton>("Option1")->click();
        clock.advanceSeconds(60);
    }
    QStringList summaries() {
        QStringList result;
        // A history that gives no rows object counts as an empty list here.
        for (const HistoryRow& row : history.rows().value_or(QVector<HistoryRow>())) {
            result << shownSummary(row);
        }
        return result;
    }
};

} // namespace

TEST_F(PageOptions, TheButtonADoubleClickAndEnterOpenTheHighlightedEntry) {
    const struct {
        const char* way;
        std::function<void()> open;
    } ways[] = {
        {"button", [this] { control<QPushButton>("CommandPageOptions")->click(); }},
        {"Enter",
         [this] {
             list()->setFocus();
             QTest::keyClick(list(), Qt::Key_Return);
         }},
        {"double click",
         [this] {
             const QRect entry = list()->visualRect(list()->currentIndex());
             // With nothing highlighted the rectangle is invalid, so the click goes 5 pixels in
             // from the left and 5 up from the bottom of the viewport, below the two short
             // entries.
             const QPoint at =
                 entry.isValid() ? entry.center() : QPoint(5, list()->viewport()->height() - 5);
             // As a desktop delivers it: a click, then the double click and its release.
             QWidget* viewport = list()->viewport();
             QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
             QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
             QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        asked.clear();
        // Each way gets a window of its own. The second entry is the one highlighted later, so
        // opening the first by mistake would show in the address.
        start({{s("http://a.test/"), true}, {s("http://b.test/"), false}});
        way.open();
        EXPECT_TRUE(asked.empty());
        // A double click off the entries is no request for one.
        if (QString::fromUtf8(way.way) != s("double click")) {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts().first().startsWith(s("Please highlight")));
        }
        // Cleared so that the second half can show that opening a highlighted entry raises no box.
        // `answer` is still empty, so that opening ends as Cancel.
        messages.shown.clear();

        highlight(1);
        way.open();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked.front().url, s("http://b.test/"));
        EXPECT_TRUE(messages.shown.empty());
        // The window goes before the next round writes the site list again and starts another.
        window.reset();
    }
}

TEST_F(PageOptions, SaveChangesTheEntryWhereItStandsAndCancelChangesNothing) {
    start({{s("http://a.test/"), true}, {s("http://b.test/"), false}, {s("http://c.test/"), true}});
    // The raw bytes are kept because Cancel must not even rewrite the file in a different form.
    const QByteArray before = readAll(siteFilePath());
    highlight(1);
    control<QPushButton>("CommandPageOptions")->click(); // Cancel
    EXPECT_EQ(asked.size(), 1U);
    EXPECT_EQ(readAll(siteFilePath()), before);
    EXPECT_EQ(window->watcher().sites().at(1).options().url, s("http://b.test/"));

    answer = window->watcher().sites().at(1).options();
    answer->url = s("http://b.test/new");
    answer->notifyAnyChange = false;
    answer->notifySpecificText = true;
    answer->scanText = s("in stock");
    answer->selector = s("#price");
    control<QPushButton>("CommandPageOptions")->click();
    // The edited entry keeps its place and its `false` flag, and its neighbours keep their items.
    // The same list is then compared with the window's sites and with the file, so a change that
    // reached just one of them fails.
    const QVector<SiteItem> expected = {window->watcher().sites().at(0).item(),
                                        {encodeSiteEntry(*answer), false},
                                        window->watcher().sites().at(2).item()};
    EXPECT_EQ(window->watcher().sites().items(), expected);
    EXPECT_EQ(readAll(siteFilePath()), encodeSiteFile(expected));
    EXPECT_EQ(window->watcher().sites().at(0).options().url, s("http://a.test/"));
    EXPECT_EQ(window->watcher().sites().at(2).options().url, s("http://c.test/"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PageOptions, AFixedUrlTakesANewBaselineWithoutAnAlertAndIsMarkedInTheHistory) {
    pages = {{s("http://a.test/"), s("page A")},
             {s("http://b.test/typo"), s("not found")},
             {s("http://b.test/"), s("price 10")}};
    start({{s("http://a.test/"), true}, {s("http://b.test/typo"), true}});
    // This first round gives both pages a baseline; for the second it is the "not found" text of
    // the mistyped address.
    pass();
    // The key names the page apart from its address. It must survive the edit, since the baseline
    // is looked up by it.
    const int key = window->watcher().sites().keyAt(1);
    ASSERT_NE(baseline(key), nullptr);
    editUrl(1, s("http://b.test/"));
    // The old baseline has to go with the old address. Had "not found" been kept, the next check
    // would compare it with "price 10" and report a change that never happened on the page.
    EXPECT_EQ(baseline(key), nullptr);
    EXPECT_EQ(summaries(), QStringList{s("Options changed")});
    pass();
    // The first of these two passes takes "price 10" as the new baseline and the second compares
    // the same text with it, so neither has anything to report.
    pass();
    EXPECT_TRUE(notifier.bodies.isEmpty());
    EXPECT_EQ(window->watcher().sites().keyAt(1), key);

    // A real change, from "price 10" to "price 12", shows that the page is still watched after the
    // edit, and that the alert carries the new address.
    pages[s("http://b.test/")] = s("price 12");
    pass();
    ASSERT_EQ(notifier.bodies.size(), 1);
    EXPECT_TRUE(notifier.bodies.first().startsWith(s("http://b.test/ Site Changed")));
}

TEST_F(PageOptions, APageReadWithTheOldUrlWhileTheDialogIsUpIsNoBaselineForTheNewOne) {
    pages = {{s("http://b.test/typo"), s("not found")}, {s("http://b.test/"), s("price 10")}};
    start({{s("http://b.test/typo"), true}});
    // The dialog is saved while the page is being read.
    fetcher.onFetch = [this](int call) {
        // The text is set before the edit below, so the read under way still delivers "not found"
        // from the old address.
        fetcher.text = pages.value(fetcher.calls.back().url);
        // The first call takes the baseline and the second is the check being interrupted.
        if (call == 2) {
            editUrl(0, s("http://b.test/"));
        }
    };
    pass();
    pass();
    // Both reads used the old address: saving the dialog did not start a further fetch in the same
    // pass.
    EXPECT_EQ(fetcher.urls(), (QStringList{s("http://b.test/typo"), s("http://b.test/typo")}));
    // The text that arrived after the edit belongs to the old address and must be dropped. Stored
    // as a baseline, it would make the next pass alert on "price 10".
    EXPECT_EQ(baseline(window->watcher().sites().keyAt(0)), nullptr);
    pass();
    pass();
    EXPECT_TRUE(notifier.bodies.isEmpty());
    ASSERT_NE(baseline(window->watcher().sites().keyAt(0)), nullptr);
    EXPECT_EQ(*baseline(window->watcher().sites().keyAt(0)), s("price 10"));
}

TEST_F(PageOptions, ANewTestAloneKeepsWhatThePageShowedAndMarksNothing) {
    pages = {{s("http://a.test/"), s("price 10")}};
    start({{s("http://a.test/"), true}});
    pass();
    const int key = window->watcher().sites().keyAt(0);
    // Taken as a copy, because the value behind the pointer could be replaced by the save.
    const QString remembered = *baseline(key);
    highlight(0);
    answer = window->watcher().sites().at(0).options();
    answer->notifyAnyChange = false;
    answer->notifySpecificText = true;
    answer->scanText = s("sold out");
    control<QPushButton>("CommandPageOptions")->click();
    EXPECT_EQ(window->watcher().sites().at(0).options().scanText, s("sold out"));
    ASSERT_NE(baseline(key), nullptr);
    // With the address unchanged the remembered text still describes this page, so the edit keeps
    // it. The history gets no "Options changed" row either, unlike the edit of a URL.
    EXPECT_EQ(*baseline(key), remembered);
    EXPECT_TRUE(summaries().isEmpty());
}

TEST_F(PageOptions, TheButtonSitsBetweenRemoveSiteAndChangeHistory) {
    start({});
    auto* button = control<QPushButton>("CommandPageOptions");
    EXPECT_EQ(button->accessibleName(), s("Page Options"));
    // QRect::right() is x + width - 1, so a neighbour at x 0 with width 100 ends at 99 and a
    // button starting at 100 passes.
    EXPECT_GE(button->x(), control<QPushButton>("Command12")->geometry().right());
    EXPECT_LE(button->geometry().right(), control<QPushButton>("CommandHistory")->x());
    EXPECT_EQ(button->y(), control<QPushButton>("Command11")->y());
}

namespace {

// Common starting point of the dialog tests: alert when "sold out" is missing, with element, line
// and number rules on top. It sets no schedule, which the schedule tests rely on when they expect
// the interval and hours controls to begin disabled.
SiteOptions pageOptions() {
    SiteOptions options;
    options.url = s("http://shop.test/item");
    options.notifyAnyChange = false;
    options.notifySpecificText = true;
    options.scanText = s("sold out");
    options.notifyIfFound = false;
    options.notifyIfNotFound = true;
    options.removeCarriageReturns = true;
    options.selector = s("#stock");
    options.rules.removeElements = {s(".ad"), s("#clock")};
    options.rules.ignoreLines = {s("Updated"), s("/\\d+ viewers/i")};
    options.rules.alertOn = AlertOn::AddedLines;
    NumberRule number;
    number.when = NumberWhen::ChangedByPercent;
    number.value = 5;
    number.against = NumberAgainst::PreviousCheck;
    options.rules.number = number;
    return options;
}

// Finds a control by the name a screen reader would announce. The match is exact, so "Check every"
// does not find "Check every unit", and the widget type is part of the search. A missing name
// fails the test and returns null.
template <class Widget> Widget* named(QWidget& dialog, const char* name) {
    // findChildren searches the whole tree, so controls on tabs that are not showing are found
    // too.
    for (Widget* widget : dialog.findChildren<Widget*>()) {
        if (widget->accessibleName() == QString::fromUtf8(name)) {
            return widget;
        }
    }
    ADD_FAILURE() << "no control named " << name;
    return nullptr;
}

} // namespace

TEST(PageOptionsDialog, ShowsEveryOptionAndGivesBackWhatWasSet) {
    FakeMessageBoxes messages;
    PageOptionsDialog dialog(pageOptions(), std::nullopt, messages, nullptr);
    // Before anything is touched, the dialog must give back what it was given. The encoded entries
    // are compared, so the check covers what the site list would store.
    EXPECT_EQ(encodeSiteEntry(dialog.options()), encodeSiteEntry(pageOptions()));

    named<QLineEdit>(dialog, "Site URL to Monitor")->setText(s("http://shop.test/other"));
    named<QCheckBox>(dialog, "Simple Scan")->setChecked(true);
    named<QRadioButton>(dialog, "Notify of any change")->setChecked(true);
    named<QLineEdit>(dialog, "Enter Text to scan for")->setText(s("back"));
    named<QRadioButton>(dialog, "Notify if Text is Found")->setChecked(true);
    named<QCheckBox>(dialog, "Remove Space")->setChecked(true);
    named<QCheckBox>(dialog, "Remove Carriage Returns")->setChecked(false);
    named<QLineEdit>(dialog, "Watch only (CSS selector)")->setText(s(".a"));
    named<QCheckBox>(dialog, "Ask the server whether the page changed")->setChecked(false);
    // The two boxes are disabled by the choices above but keep their text: "back" and ".a" are
    // still expected in the result below.
    EXPECT_FALSE(named<QLineEdit>(dialog, "Enter Text to scan for")->isEnabled());
    EXPECT_FALSE(named<QLineEdit>(dialog, "Watch only (CSS selector)")->isEnabled());
    EXPECT_TRUE(named<QPushButton>(dialog, "Save")->isDefault());
    EXPECT_NE(named<QPushButton>(dialog, "Cancel"), nullptr);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown.empty());

    // Built from the defaults, so the options not named here, such as notifySpecificText, must
    // have gone back to their default values through the buttons set above.
    SiteOptions expected;
    expected.url = s("http://shop.test/other");
    expected.simpleScan = true;
    expected.scanText = s("back");
    expected.removeSpace = true;
    expected.selector = s(".a");
    expected.conditional = false;
    expected.rules = pageOptions().rules; // kept as they were
    EXPECT_EQ(encodeSiteEntry(dialog.options()), encodeSiteEntry(expected));
}

TEST(PageOptionsDialog, EditsTheRulesAndShowsWhatTheLatestTextReadsAs) {
    FakeMessageBoxes messages;
    PageOptionsDialog dialog(pageOptions(), s("Updated 12:03\nPrice: CHF 1'234.50\n7 viewers"),
                             messages, nullptr);
    dialog.show();
    QLabel* readsAs = dialog.findChild<QLabel*>(s("LabelReadsAs"));
    ASSERT_NE(readsAs, nullptr);
    // The "Updated" rule drops the first line, so the 12 of 12:03 is not taken for the number. In
    // the price line the apostrophe is a thousands separator, which makes 1'234.50 read as 1234.5.
    EXPECT_EQ(readsAs->text(), s("reads as 1234.5"));

    // Reading the number from an expression: its first group.
    named<QComboBox>(dialog, "Number from")->setCurrentIndex(1);
    named<QLineEdit>(dialog, "Expression")->setText(s("(\\d+) viewers"));
    EXPECT_EQ(readsAs->text(), s("no number found")); // the viewers line is ignored
    // Replacing the list removes the viewers rule. The line "7 viewers" is then visible to the
    // expression, whose group captures the 7, and the label follows without a save.
    named<QPlainTextEdit>(dialog, "Ignore lines")->setPlainText(s("Updated"));
    EXPECT_EQ(readsAs->text(), s("reads as 7"));
    // The enum value serves as the index, so the entries of this box must stay in the order of
    // NumberWhen. The same holds for "Alert on" and AlertOn.
    named<QComboBox>(dialog, "Alert when")->setCurrentIndex(int(NumberWhen::Outside));
    // A comma is accepted as the decimal point: "2,5" must come back as 2.5.
    named<QLineEdit>(dialog, "Value")->setText(s("2,5"));
    named<QLineEdit>(dialog, "Range end")->setText(s("9"));
    named<QComboBox>(dialog, "Alert on")->setCurrentIndex(int(AlertOn::RemovedLines));
    // Empty and blank lines are skipped, so these four lines give two selectors. The "#clock" of
    // the starting options is gone because the text replaces the whole list.
    named<QPlainTextEdit>(dialog, "Remove elements")->setPlainText(s(".ad\n\n  \n.banner"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const PageRules rules = dialog.options().rules;
    EXPECT_EQ(rules.removeElements, QStringList({s(".ad"), s(".banner")}));
    EXPECT_EQ(rules.ignoreLines, QStringList({s("Updated")}));
    EXPECT_EQ(rules.alertOn, AlertOn::RemovedLines);
    ASSERT_TRUE(rules.number);
    EXPECT_EQ(rules.number->from, NumberFrom::Pattern);
    EXPECT_EQ(rules.number->pattern, s("(\\d+) viewers"));
    EXPECT_EQ(rules.number->when, NumberWhen::Outside);
    EXPECT_EQ(rules.number->value, 2.5);
    EXPECT_EQ(rules.number->value2, 9.0);

    // Unticking the rule is enough to leave it out of the result, although its other controls
    // still hold their values.
    named<QCheckBox>(dialog, "Number rule")->setChecked(false);
    EXPECT_FALSE(dialog.options().rules.number);
}

TEST(PageOptionsDialog, RefusesARuleThatCannotRunWithTheEnginesReason) {
    // Each text breaks one thing: a group that is never closed, an expression with no group to
    // take the number from, and a word where a number belongs. The message must pass on the
    // reason, not just refuse.
    const struct {
        const char* box;
        QString text;
        const char* message;
    } cases[] = {
        {"Ignore lines", s("Updated\n/(open/i"),
         "The options were not saved: An ignore rule is not a valid expression: /(open/i: "
         "missing closing parenthesis"},
        {"Expression", s("[0-9]+"),
         "The expression cannot read a number: the expression has no "
         "capture group"},
        {"Value", s("ten"), "The value of the number rule must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        FakeMessageBoxes messages;
        PageOptionsDialog dialog(pageOptions(), std::nullopt, messages, nullptr);
        dialog.show();
        named<QComboBox>(dialog, "Number from")->setCurrentIndex(1);
        // A valid expression goes in first, so the text of the case is the one thing wrong. In the
        // "Expression" case it is overwritten below.
        named<QLineEdit>(dialog, "Expression")->setText(s("(\\d+)"));
        if (QString::fromUtf8(c.box) == s("Ignore lines")) {
            named<QPlainTextEdit>(dialog, c.box)->setPlainText(c.text);
        } else {
            named<QLineEdit>(dialog, c.box)->setText(c.text);
        }
        dialog.accept();
        // Exactly one box may appear, and first() below needs it to be there.
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts().first().contains(s(c.message)))
            << messages.texts().first().toStdString();
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST(PageOptionsDialog, SaveRefusesWhatTheSiteListCannotKeep) {
    // TAB, line feed and carriage return are each tried in a different box. The last case is one
    // character over kMostSelectorChars, the shortest selector that is too long.
    const struct {
        const char* box;
        QString text;
        const char* message;
    } cases[] = {
        {"Site URL to Monitor", s("http://a.test/\tx"),
         "The options were not saved: \"Site URL to Monitor\" holds a TAB or a line break, "
         "which the site list cannot keep. Remove it and save again."},
        {"Enter Text to scan for", s("a\nb"), "\"Enter Text to scan for\" holds a TAB"},
        {"Watch only (CSS selector)", s("#a\r"), "\"Watch only (CSS selector)\" holds a TAB"},
        {"Watch only (CSS selector)", QString(kMostSelectorChars + 1, QLatin1Char('a')),
         "The options were not saved: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        FakeMessageBoxes messages;
        PageOptionsDialog dialog(pageOptions(), std::nullopt, messages, nullptr);
        dialog.show();
        named<QLineEdit>(dialog, c.box)->setText(c.text);
        QTest::keyClick(&dialog, Qt::Key_Return); // Enter is Save
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts().first().contains(s(c.message)))
            << messages.texts().first().toStdString();
        // A refused save leaves the dialog open, so the text can be corrected.
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        // Escape must still work as Cancel after a refusal.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

namespace {

// One line of JSON, used to name the failing case in the test output.
std::string described(const PageSchedule& schedule) {
    return QJsonDocument(scheduleToJson(schedule)).toJson(QJsonDocument::Compact).toStdString();
}

// The position in this list is the bit number in ActiveHours::days: Monday is bit 0 and Sunday bit
// 6.
const char* const kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                             "Friday", "Saturday", "Sunday"};

// Active hours as the form's controls are set, with the check box ticked.
void setHours(QWidget& dialog, unsigned days, QTime from, QTime to) {
    named<QCheckBox>(dialog, "Only at these hours")->setChecked(true);
    // All seven boxes are set, also the ones to be cleared, so no default day is left ticked. A
    // mask of 0x1f ticks Monday to Friday.
    for (unsigned day = 0; day < 7; ++day) {
        named<QCheckBox>(dialog, kDays[day])->setChecked((days & (1u << day)) != 0);
    }
    named<QTimeEdit>(dialog, "From")->setTime(from);
    named<QTimeEdit>(dialog, "To")->setTime(to);
}

} // namespace

TEST(PageOptionsDialog, SetsTheIntervalAndTheActiveHours) {
    const std::optional<ActiveHours> anyTime;
    // 0x60 is bits 5 and 6, Saturday and Sunday. The end is earlier than the beginning, which the
    // dialog must accept as hours running into the next day.
    const ActiveHours weekend{0x60, QTime(22, 0), QTime(6, 0)}; // over midnight
    // "every pass" means no interval, so the 90 and the 5 beside it must not reach the result. The
    // "days" case ticks the hours and changes nothing else, which ties the dialog's defaults to
    // those of ActiveHours.
    const struct {
        const char* unit;
        int every;
        bool hours; // tick "Only at these hours" and leave its defaults
        std::optional<ActiveHours> set;
        PageSchedule expected;
    } cases[] = {
        {"every pass", 90, false, anyTime, PageSchedule()},
        {"minutes", 90, false, anyTime, {CheckInterval{90, IntervalUnit::Minutes}, anyTime}},
        {"hours", 100000, false, anyTime, {CheckInterval{100000, IntervalUnit::Hours}, anyTime}},
        {"days", 1, true, anyTime, {CheckInterval{1, IntervalUnit::Days}, ActiveHours()}},
        {"every pass", 5, true, weekend, {std::nullopt, weekend}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(described(c.expected));
        FakeMessageBoxes messages;
        PageOptionsDialog dialog(pageOptions(), std::nullopt, messages, nullptr);
        dialog.show();
        auto* unit = named<QComboBox>(dialog, "Check every unit");
        auto* every = named<QSpinBox>(dialog, "Check every");
        EXPECT_FALSE(every->isEnabled());
        EXPECT_FALSE(named<QTimeEdit>(dialog, "From")->isEnabled());
        unit->setCurrentIndex(unit->findText(s(c.unit)));
        every->setValue(c.every);
        // The number can be edited just when a unit other than "every pass" is chosen.
        EXPECT_EQ(every->isEnabled(), c.expected.interval.has_value());
        if (c.hours) {
            named<QCheckBox>(dialog, "Only at these hours")->setChecked(true);
        }
        if (c.set) {
            setHours(dialog, c.set->days, c.set->from, c.set->to);
        }
        // The day boxes follow the "Only at these hours" tick, whichever days are chosen.
        EXPECT_EQ(named<QCheckBox>(dialog, "Saturday")->isEnabled(),
                  c.expected.activeHours.has_value());
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(dialog.options().schedule, c.expected) << described(dialog.options().schedule);
    }
}

TEST(PageOptionsDialog, ShowsAScheduleAndGivesItBackUnchanged) {
    // 0x41 is Monday and Sunday, and 7:30 to 7:15 runs over midnight for all but a quarter of an
    // hour. The 250000 must come through the spin box without being cut to a smaller maximum.
    const PageSchedule cases[] = {
        PageSchedule(),
        {std::nullopt, std::nullopt, true},
        {CheckInterval{45, IntervalUnit::Minutes}, ActiveHours{0x41, QTime(7, 30), QTime(7, 15)},
         true},
        {CheckInterval{250000, IntervalUnit::Days}, std::nullopt, false},
    };
    for (const PageSchedule& given : cases) {
        SCOPED_TRACE(described(given));
        SiteOptions options = pageOptions();
        options.schedule = given;
        FakeMessageBoxes messages;
        PageOptionsDialog dialog(options, std::nullopt, messages, nullptr);

        // Where the schedule has no interval or no hours, the controls are expected to show the
        // defaults of these types.
        const CheckInterval interval = given.interval.value_or(CheckInterval());
        const ActiveHours hours = given.activeHours.value_or(ActiveHours());
        // Indexed by IntervalUnit, so the order must match the enum.
        const char* const units[] = {"minutes", "hours", "days"};
        EXPECT_EQ(named<QComboBox>(dialog, "Check every unit")->currentText(),
                  s(given.interval ? units[int(interval.unit)] : "every pass"));
        EXPECT_EQ(named<QSpinBox>(dialog, "Check every")->value(), interval.every);
        EXPECT_EQ(named<QCheckBox>(dialog, "Only at these hours")->isChecked(),
                  given.activeHours.has_value());
        for (unsigned day = 0; day < 7; ++day) {
            EXPECT_EQ(named<QCheckBox>(dialog, kDays[day])->isChecked(),
                      (hours.days & (1u << day)) != 0)
                << kDays[day];
        }
        EXPECT_EQ(named<QTimeEdit>(dialog, "From")->time(), hours.from);
        EXPECT_EQ(named<QTimeEdit>(dialog, "To")->time(), hours.to);

        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.options().schedule, given) << described(dialog.options().schedule);
    }
}

TEST(PageOptionsDialog, RefusesActiveHoursThatNeverOpen) {
    // Equal times leave no span to check in and an empty mask leaves no day, so such a page would
    // never be read.
    const struct {
        const char* why;
        unsigned days;
        QTime from;
        QTime to;
        const char* message;
    } cases[] = {
        {"from = to", 0x1f, QTime(9, 0), QTime(9, 0),
         "The options were not saved: The active hours cannot begin and end at the same time."},
        {"no day", 0, QTime(8, 0), QTime(18, 0),
         "The options were not saved: The active hours need at least one day."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FakeMessageBoxes messages;
        PageOptionsDialog dialog(pageOptions(), std::nullopt, messages, nullptr);
        dialog.show();
        setHours(dialog, c.days, c.from, c.to);
        QTest::keyClick(&dialog, Qt::Key_Return); // Enter is Save
        // The whole list is compared, so a second box would fail as well.
        EXPECT_EQ(messages.texts(), QStringList{s(c.message)});
        EXPECT_TRUE(dialog.isVisible());

        // Hours no longer asked for are no reason to refuse.
        named<QCheckBox>(dialog, "Only at these hours")->setChecked(false);
        // The refused times and days are still in the controls; with the tick gone, Save no longer
        // looks at them.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.options().schedule.activeHours);
    }
}

TEST(PageOptionsDialog, TheScheduleIsReachedFromTheKeyboard) {
    FakeMessageBoxes messages;
    PageOptionsDialog dialog(pageOptions(), std::nullopt, messages, nullptr);
    dialog.show();
    dialog.activateWindow();
    // Keyboard focus needs an active window; without one the key presses below would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* removeElements = named<QPlainTextEdit>(dialog, "Remove elements");
    removeElements->setFocus();
    // Ctrl+Tab moves to the next tab of the dialog. A plain Tab would be a key for the text box
    // itself.
    QTest::keyClick(removeElements, Qt::Key_Tab, Qt::ControlModifier);
    // Alt+E belongs to the rules too: only the shown tab's control may take it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), named<QComboBox>(dialog, "Check every unit"));
}
