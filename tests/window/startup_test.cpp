/*
 * Checks what the window holds right after it is built, from no files at all to full or damaged
 * ones. The tests write the settings and the site list into a temporary folder first, because
 * startWindow() reads both while it builds the window. They then look at the controls, the loaded
 * sites, the recorded messages and the settings written back. The last test goes on past the first
 * show to see when the web engine is started.
 */
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace orvedale;
using namespace orvedale::testing;

using Startup = WindowTest;

// Neither settings nor a site list exist here, so the controls show their built-in values.
TEST_F(Startup, FirstStartShowsTheDesignValuesAndWritesThreeKeys) {
    startWindow();

    const QMap<QString, QString> expected = {
        {s("CheckEmail"), s("0")}, {s("Option3"), s("True")}, {s("Option4"), s("False")}};
    // The whole map is compared, so a start that stored one more default would fail here.
    EXPECT_EQ(storedSettings(), expected);

    // A missing site list is reported with its full path but does not stop the start; the list is
    // simply empty.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, s("File not found: ") + siteFilePath());
    EXPECT_EQ(messages.shown[0].title, s("Orvedale"));

    EXPECT_EQ(control<QLineEdit>("TextWhen")->text(), s("420"));
    EXPECT_TRUE(control<QRadioButton>("Option3")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("Option5")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("Check2")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("Check3")->isChecked());
    EXPECT_EQ(control<QLineEdit>("Text2")->text(), programFolder() + s("/ding.wav"));
    EXPECT_TRUE(control<QRadioButton>("OptFile1")->isChecked());
    EXPECT_EQ(control<QLineEdit>("TextFile1")->text(), s("Enter File Path and Name"));
    EXPECT_EQ(control<QLineEdit>("TextFile2")->text(), s("Enter File Path and Name"));
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(),
              s("http://www.orvedale.example/example.html"));
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(window->watcher().cycle().isTimerEnabled());
    // These belong to the search for a given text and stay disabled while Option3 is chosen;
    // StoredOptionsComeBack shows Option4 enabling them.
    EXPECT_FALSE(control<QLineEdit>("Text1")->isEnabled());
    EXPECT_FALSE(control<QRadioButton>("Option5")->isEnabled());
    EXPECT_FALSE(control<QRadioButton>("Option7")->isEnabled());
    EXPECT_EQ(window->watcher().sites().count(), 0);
    EXPECT_EQ(window->windowTitle(), s("Orvedale 2.1 - www.orvedale.example"));
}

TEST_F(Startup, TheWindowShowsTheUpperBandOnlyWithTheDisplayTuckedAway) {
    startWindow();
    // At 15 twips to the pixel this is 1114 pixels.
    EXPECT_EQ(window->outerWidthTwips(), 16710);
    // Compared in whole pixels, since a height in pixels cannot hit 4700 twips exactly: 4700 / 15
    // is cut to 313, so anything from 4695 to 4709 twips passes.
    EXPECT_EQ(window->outerHeightTwips() / 15, 4700 / 15);
    auto* main = control<QGroupBox>("FrameMain");
    EXPECT_LE(main->geometry().bottom(), window->height());
    // A frame whose top is at or below the window's height is outside the visible part, so these
    // two are there but cannot be seen.
    EXPECT_GE(control<QGroupBox>("FrameEmail")->y(), window->height());
    EXPECT_GE(control<QGroupBox>("FrameFile")->y(), window->height());

    auto* display = control<QGroupBox>("FrameDisplay");
    EXPECT_EQ(control<QPushButton>("CommandSite")->text(), s("Show The Web Site"));
    EXPECT_EQ(display->geometry(), QRect(16, 96, 169, 129));
    // The display lies wholly within the main frame's area, so being behind that frame is enough
    // to hide it.
    EXPECT_TRUE(main->geometry().contains(display->geometry()));
    // The main menu is in front of the display.
    const QObjectList& order = window->children();
    // Qt paints later siblings over earlier ones, so the higher index is the one in front.
    // Creating or raising the two frames in another order would uncover the display.
    EXPECT_GT(order.indexOf(main), order.indexOf(display));
}

TEST_F(Startup, StoredOptionsComeBack) {
    // Radio buttons are stored as True or False and check boxes as 0 or 1. Most keys are the
    // control's own name, but c2 and c3 belong to Check2 and Check3.
    writeSettings({{s("Option4"), s("True")},
                   {s("Option5"), s("False")},
                   {s("Option7"), s("True")},
                   {s("Text1"), s("In stock")},
                   {s("TextUrls"), s("http://shop.test/item")},
                   {s("TextWhen"), s("not a number")},
                   {s("CheckSimpleType"), s("1")},
                   {s("Check277"), s("1")},
                   {s("Check5777"), s("1")},
                   {s("Text2"), s("/sounds/bell.wav")},
                   {s("c2"), s("0")},
                   {s("c3"), s("0")},
                   {s("OptFile1"), s("False")},
                   {s("TextFile2"), s("/home/u/after.txt")},
                   {s("TextSMTP"), s("mail.test:587")},
                   {s("TextUserName"), s("u")},
                   {s("TextEmailTo"), s("to@mail.test")},
                   {s("TextEmailFrom"), s("from@mail.test")},
                   {s("TextMessage"), s("Changed: %WEBPAGE%")},
                   {s("TextEmailSubject"), s("Hit at %CHANGETIME%")},
                   {s("CheckAuth"), s("1")},
                   {s("CheckEmail"), s("1")}});
    startWindow();

    EXPECT_TRUE(control<QRadioButton>("Option4")->isChecked());
    // Option3 has no stored value here; choosing Option4 of the same group switches it off.
    EXPECT_FALSE(control<QRadioButton>("Option3")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("Text1")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("Option5")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("Option7")->isChecked());
    EXPECT_EQ(control<QLineEdit>("Text1")->text(), s("In stock"));
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(), s("http://shop.test/item"));
    // The wait is kept as typed. A text that is no number survives the start instead of being
    // replaced by 420.
    EXPECT_EQ(control<QLineEdit>("TextWhen")->text(), s("not a number"));
    EXPECT_TRUE(control<QCheckBox>("CheckSimpleType")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("Check277")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("Check5777")->isChecked());
    EXPECT_EQ(control<QLineEdit>("Text2")->text(), s("/sounds/bell.wav"));
    EXPECT_FALSE(control<QCheckBox>("Check2")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("Check3")->isChecked());
    // Only OptFile1 is stored, as False, and its partner is chosen from that.
    EXPECT_TRUE(control<QRadioButton>("OptFile2")->isChecked());
    EXPECT_EQ(control<QLineEdit>("TextFile2")->text(), s("/home/u/after.txt"));
    EXPECT_EQ(control<QLineEdit>("TextSMTP")->text(), s("mail.test:587"));
    EXPECT_EQ(control<QLineEdit>("TextUserName")->text(), s("u"));
    EXPECT_EQ(control<QLineEdit>("TextEmailTo")->text(), s("to@mail.test"));
    EXPECT_EQ(control<QLineEdit>("TextEmailFrom")->text(), s("from@mail.test"));
    EXPECT_EQ(control<QPlainTextEdit>("TextMessage")->toPlainText(), s("Changed: %WEBPAGE%"));
    EXPECT_EQ(control<QLineEdit>("TextEmailSubject")->text(), s("Hit at %CHANGETIME%"));
    EXPECT_TRUE(control<QCheckBox>("CheckAuth")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("CheckEmail")->isChecked());
    // The settings hold no password, and the box starts empty.
    EXPECT_EQ(control<QLineEdit>("TextPassword")->text(), QString());

    const QMap<QString, QString> stored = storedSettings();
    EXPECT_EQ(stored.value(s("OptFile1")), s("False"));
    // The start wrote this key itself, from the button's state after loading, so it agrees with
    // the stored Option4.
    EXPECT_EQ(stored.value(s("Option3")), s("False"));
    EXPECT_EQ(stored.value(s("CheckEmail")), s("1"));
}

// A tick loaded from the settings acts like a tick by hand: the default name replaces the stored
// path, and the new path is written back over the old one.
TEST_F(Startup, ATickedPageTextBoxPutsTheDefaultFileNameInItsPath) {
    writeSettings({{s("CheckLog1"), s("1")},
                   {s("TextFile1"), s("/home/u/mine.txt")},
                   {s("CheckLog2"), s("1")},
                   {s("TextFile2"), s("/home/u/other.txt")}});
    startWindow();
    EXPECT_EQ(control<QLineEdit>("TextFile1")->text(), programFolder() + s("/Page1.txt"));
    EXPECT_EQ(control<QLineEdit>("TextFile2")->text(), programFolder() + s("/Page2.txt"));
    EXPECT_EQ(storedSettings().value(s("TextFile1")), programFolder() + s("/Page1.txt"));
    EXPECT_EQ(storedSettings().value(s("TextFile2")), programFolder() + s("/Page2.txt"));
}

TEST_F(Startup, WhereTheProgramMayNotWriteThePageTextsGoBesideTheSiteList) {
    siteListElsewhere = true;
    // writeSettings() and the default page file need no folder of their own, but the site list's
    // folder has to exist. Page1.txt is expected there and not in programFolder().
    QDir(dir.path()).mkdir(s("data"));
    writeSettings({{s("CheckLog1"), s("1")}});
    startWindow();
    EXPECT_EQ(control<QLineEdit>("TextFile1")->text(), dir.filePath(s("data/Page1.txt")));
}

TEST_F(Startup, ValuesThatDoNotConvertLeaveTheDesignValues) {
    // None of these reads as a proper value for its control, so each control keeps what it had:
    // Option3, Check2 and Check3 on, Check277, CheckLog1 and CheckEmail off.
    writeSettings({{s("Option4"), s("maybe")},
                   {s("Option5"), s("1")},
                   {s("c2"), s("yes")},
                   {s("c3"), s("7")},
                   {s("Check277"), s("")},
                   {s("OptFile1"), s("Overwrite")},
                   {s("CheckLog1"), s("on")},
                   {s("CheckEmail"), s("x")}});
    startWindow();
    EXPECT_TRUE(control<QRadioButton>("Option3")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("Option5")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("Check2")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("Check3")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("Check277")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("OptFile1")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("CheckLog1")->isChecked());
    // As "on" does not count as a tick, no default file name is put in the path either.
    EXPECT_EQ(control<QLineEdit>("TextFile1")->text(), s("Enter File Path and Name"));
    EXPECT_FALSE(control<QCheckBox>("CheckEmail")->isChecked());
    // The unusable "x" is replaced in the file by the state the box really has.
    EXPECT_EQ(storedSettings().value(s("CheckEmail")), s("0"));
}

TEST_F(Startup, TheSiteFileFillsTheList) {
    writeSites({{s("http://a.test/"), true}, {s("http://b.test/"), false}});
    startWindow();
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(window->watcher().sites().count(), 2);
    // An entry's text is the encoded options, which begin with the address padded by spaces, so
    // only its start is compared.
    EXPECT_TRUE(window->watcher().sites().at(0).item().text.startsWith(s("http://a.test/     ")));
    EXPECT_TRUE(window->watcher().sites().at(0).isTicked());
    EXPECT_FALSE(window->watcher().sites().at(1).isTicked());
    auto* list = control<QListView>("List1");
    // The view's model is checked as well as the watcher's list, because the two could disagree on
    // rows or ticks.
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(Startup, ABadLineStopsTheLoadWithAMessageNamingTheKeptCopy) {
    writeSiteFile("True\ta\nTrue\tb\nTicked\tc\nTrue\td\n\r\n");
    startWindow();
    EXPECT_EQ(window->watcher().sites().count(), 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(s("Type mismatch: line 3 ")));
    // The copy's name carries the fake clock's start, 16 December 2026 at 09:00:00, so the test
    // depends on that start time.
    EXPECT_TRUE(messages.shown[0].text.contains(siteFilePath() + s(".20261216-090000.bak")))
        << messages.shown[0].text.toStdString();
}

namespace {

// An engine that only counts how often it was started ahead of its first read.
class CountingEngine final : public WebEngine {
public:
    SelectedText read(const QString&, const QString&, const QStringList&) override { return {}; }
    QWidget* makeView(QWidget* parent) override { return new QWidget(parent); }
    void showIn(QWidget*) override {}
    void takeBackFromDisplay() override {}
    void navigate(const QString&) override {}
    bool isLoading() const override { return false; }
    QString locationUrl() const override { return {}; }
    void watch(std::function<void()>, std::function<void()>) override {}
    void prepare() override { ++prepared; }
    int prepared = 0;
};

} // namespace

// The engine starts once the window is up, and only for a list that reads a page in it.
TEST_F(Startup, TheEngineIsStartedAfterTheFirstShowOnlyForBrowserPages) {
    for (const bool browserPage : {false, true}) {
        SCOPED_TRACE(browserPage);
        CountingEngine engine;
        // Has to be set before startWindow(), which hands the pointer to the services.
        browser = &engine;
        SiteOptions raw;
        raw.url = s("http://a.test/");
        raw.simpleScan = true;
        SiteOptions shown = raw;
        shown.url = s("http://b.test/");
        // The second entry alone decides the case: without simpleScan it needs the engine, while
        // the first entry never does.
        shown.simpleScan = !browserPage;
        writeSiteFile(
            encodeSiteFile({{encodeSiteEntry(raw), true}, {encodeSiteEntry(shown), true}}));
        startWindow();
        // Building the window must not start the engine yet, even when a page needs it.
        EXPECT_EQ(engine.prepared, 0);
        window->show();
        if (browserPage) {
            // Waits in real time, not on the fake clock, and goes on as soon as the start is seen.
            EXPECT_TRUE(QTest::qWaitFor([&engine] { return engine.prepared == 1; }, 3000));
            // Showing the window a second time must not start the engine again.
            window->hide();
            window->show();
        }
        // Gives an unwanted start time to happen; without the wait a count of 0 or 1 could be read
        // too early.
        QTest::qWait(1300);
        EXPECT_EQ(engine.prepared, browserPage ? 1 : 0);
        // The engine is local to this round, so the window that uses it has to go first, and the
        // pointer is cleared before the next round.
        window.reset();
        browser = nullptr;
    }
}
