/*
 * Drives the main window's site list and its editor boxes as a user would, then compares the
 * widgets, the watcher's list in memory and the bytes of the site file. A test writes a site file,
 * or leaves it out, before it starts the window, since that file is what fills the list. What the
 * window would tell the user collects in messages.shown, so a test that counts messages clears it
 * before the step in question. Where an action must be refused, the file is read beforehand and
 * compared byte for byte afterwards.
 */
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace orvedale;
using namespace orvedale::testing;

// The helpers look their widgets up at each call instead of keeping pointers, since a test may
// destroy the window and start another.
class SiteEditing : public WindowTest {
protected:
    // The sites have to be written before the window starts, because it loads them then. Clearing
    // the messages last drops whatever start-up showed, so a test counts just those of its own
    // steps.
    void start(const std::vector<std::pair<QString, bool>>& sites) {
        writeSites(sites);
        startWindow();
        messages.shown.clear();
    }
    QListView* list() { return control<QListView>("List1"); }
    // visualRect answers in viewport coordinates, which is why clickEntry sends its click to the
    // viewport and not to the view itself. A row that does not exist would give an empty
    // rectangle, and the click would miss.
    QPoint centreOf(int row) { return list()->visualRect(list()->model()->index(row, 0)).center(); }
    void clickEntry(int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(list()->viewport(), button, {}, centreOf(row));
    }
    // Triggers the menu's first action directly, so it works whether or not a right click has
    // opened the menu. Triggering does not close an open menu, hence the hide.
    void removeIt() {
        control<QMenu>("Rmenu")->actions().first()->trigger();
        control<QMenu>("Rmenu")->hide();
    }
    // An entry begins with its address, followed by padding spaces, so the cut is at the first
    // space. Without a space indexOf gives -1, and left(-1) returns the whole text.
    QStringList urls() const {
        QStringList result;
        for (const SiteItem& item : window->watcher().sites().items()) {
            result << item.text.left(item.text.indexOf(QLatin1Char(' ')));
        }
        return result;
    }
};

TEST_F(SiteEditing, AddTwiceGivesTwoIdenticalTickedEntriesInTheListAndTheFile) {
    start({});
    control<QLineEdit>("TextUrls")->setText(s("http://shop.test/item"));
    control<QRadioButton>("Option4")->click();
    control<QLineEdit>("Text1")->setText(s("abc"));
    control<QRadioButton>("Option7")->click();
    control<QCheckBox>("CheckSimpleType")->click();
    control<QPushButton>("Command11")->click();
    // The editor keeps its contents after an add, so a second click adds the same entry again;
    // duplicates are not merged.
    control<QPushButton>("Command11")->click();

    // The address is followed by 100 spaces and then the fields, each after a tab. Option4 gives
    // the False, True before "abc" and Option7 the False, True after it. No selector was typed, so
    // the entry ends there without a further field.
    const QString entry = s("http://shop.test/item") + QString(100, QLatin1Char(' ')) +
                          s("\t1\t0\t0\tFalse\tTrue\tabc\tFalse\tTrue");
    const QVector<SiteItem> expected = {{entry, true}, {entry, true}};
    EXPECT_EQ(window->watcher().sites().items(), expected);
    EXPECT_EQ(readAll(siteFilePath()), encodeSiteFile(expected));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SiteEditing, AddRefusesATabOrALineBreakAndNamesTheField) {
    start({{s("http://a.test/"), true}});
    const QByteArray before = readAll(siteFilePath());
    // The object name of each box, with the name the message must use for it.
    const std::pair<const char*, const char*> cases[] = {
        {"TextUrls", "Site URL to Monitor"},
        {"Text1", "Enter Text to scan for"},
        {"TextSelector", "Watch only (CSS selector)"}};
    for (const auto& [box, field] : cases) {
        // A tab separates the fields of an entry and a line break ends it in the file, so either
        // one inside a value would make the entry read back differently.
        for (const char* bad : {"a\tb", "a\nb", "a\rb"}) {
            messages.shown.clear();
            // Every box gets a good value first, which clears the bad one of the round before. The
            // bad value is then the one reason to refuse, even when the box under test is TextUrls
            // itself.
            control<QLineEdit>("TextUrls")->setText(s("http://ok.test/"));
            control<QLineEdit>("Text1")->setText(s("fine"));
            control<QLineEdit>("TextSelector")->setText(s("#fine"));
            control<QLineEdit>(box)->setText(s(bad));
            control<QPushButton>("Command11")->click();
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_TRUE(messages.shown[0].text.contains(s(field)))
                << messages.shown[0].text.toStdString();
        }
    }
    // After nine attempts, three boxes with three strings each, the list and the file still hold
    // just the first site.
    EXPECT_EQ(window->watcher().sites().count(), 1);
    EXPECT_EQ(readAll(siteFilePath()), before);
}

TEST_F(SiteEditing, AClickLoadsTheEntryIntoTheEditorAndTheStore) {
    SiteOptions options;
    options.url = s("  http://b.test/");
    options.notifyAnyChange = false;
    options.notifySpecificText = true;
    options.scanText = s("Sold out");
    options.notifyIfFound = false;
    options.notifyIfNotFound = true;
    options.removeSpace = true;
    // The first entry has default options and the second differs from it, so values left over from
    // defaults cannot pass for loaded ones. The two leading spaces of the address must be gone by
    // the time it reaches the box.
    writeSiteFile(encodeSiteFile({{encodeSiteEntry({}), true}, {encodeSiteEntry(options), false}}));
    startWindow();
    clickEntry(1);
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(), s("http://b.test/"));
    EXPECT_EQ(control<QLineEdit>("Text1")->text(), s("Sold out"));
    EXPECT_TRUE(control<QRadioButton>("Option4")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("Option7")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("Check277")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("Text1")->isEnabled());
    // A click also saves the editor's state. Radio buttons are stored as "True", but the check box
    // Check277 as "1".
    const QMap<QString, QString> stored = storedSettings();
    EXPECT_EQ(stored.value(s("TextUrls")), s("http://b.test/"));
    EXPECT_EQ(stored.value(s("Option4")), s("True"));
    EXPECT_EQ(stored.value(s("Option7")), s("True"));
    EXPECT_EQ(stored.value(s("Text1")), s("Sold out"));
    EXPECT_EQ(stored.value(s("Check277")), s("1"));
}

TEST_F(SiteEditing, AnEntryThatCannotBeLoadedSaysWhy) {
    // Written by hand, since encodeSiteEntry produces complete entries and this one stops after a
    // single field behind the address.
    writeSiteFile("True\thttp://a.test/\t1\n\r\n");
    startWindow();
    clickEntry(0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(s("field 2")))
        << messages.shown[0].text.toStdString();
    // The address still reaches its box, although the entry as a whole could not be loaded.
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(), s("http://a.test/"));
}

TEST_F(SiteEditing, ASelectorOfAMegabyteIsRefusedWithAShortMessage) {
    // Two characters repeated 524,288 times make 1,048,576, the length the message below must
    // state.
    const QString huge = s("#a").repeated(512 * 1024);
    SiteOptions listed;
    listed.url = s("http://a.test/");
    listed.selector = huge;
    SiteOptions bound = listed;
    // Exactly at the limit, so this entry proves that the bound itself is still allowed.
    bound.selector = s("p").repeated(kMostSelectorChars);
    writeSiteFile(
        encodeSiteFile({{encodeSiteEntry(listed), true}, {encodeSiteEntry(bound), true}}));
    startWindow();
    const QByteArray before = readAll(siteFilePath());

    // Loading the entry: refused before the selector reaches its box.
    control<QLineEdit>("TextSelector")->setText(s("#before"));
    clickEntry(0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              s("The site entry cannot be loaded: The selector is 1048576 characters long; a "
                "selector may have at most 4096."));
    EXPECT_EQ(control<QLineEdit>("TextSelector")->text(), s("#before"));
    // One at the bound loads.
    clickEntry(1);
    // Still the one message from the first click: loading the second entry added none.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(control<QLineEdit>("TextSelector")->text(), bound.selector);

    // Adding one: refused, nothing added.
    control<QLineEdit>("TextSelector")->setText(huge);
    control<QPushButton>("Command11")->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    // The limit on length shows that the message does not quote the megabyte of selector back.
    EXPECT_LT(messages.shown[1].text.size(), 200);
    EXPECT_TRUE(messages.shown[1].text.startsWith(s("The site was not added: ")));
    EXPECT_EQ(window->watcher().sites().count(), 2);
    // The file still holds the long entry whole.
    EXPECT_EQ(readAll(siteFilePath()), before);
    EXPECT_TRUE(before.contains(huge.toUtf8()));
}

TEST_F(SiteEditing, ALongEntryShowsItsStartAndIsKeptWhole) {
    SiteOptions options;
    options.url = s("http://a.test/") + s("u").repeated(300'000);
    options.notifyAnyChange = false;
    options.notifySpecificText = true;
    // "Sold out " is 9 characters, so the whole text has 2,000,009, the figure the tooltip gives.
    options.scanText = s("Sold out ") + s("x").repeated(2'000'000);
    writeSiteFile(encodeSiteFile({{encodeSiteEntry(options), true}}));
    startWindow();
    clickEntry(0);
    auto* scanText = control<QLineEdit>("Text1");
    EXPECT_EQ(scanText->text(), options.scanText.left(HeldText::kShownChars));
    EXPECT_TRUE(scanText->toolTip().contains(s("2,000,009 characters")))
        << scanText->toolTip().toStdString();
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text().size(), HeldText::kShownChars);
    // editorOptions must return the whole value although the box shows just its first kShownChars
    // characters. Reading the box's text instead would cut the entry short when it is added again.
    EXPECT_EQ(window->editorOptions().url, options.url);
    EXPECT_EQ(window->editorOptions().scanText, options.scanText);
    // Add Site adds the entry whole, as it is in the list.
    control<QPushButton>("Command11")->click();
    ASSERT_EQ(window->watcher().sites().count(), 2);
    EXPECT_EQ(window->watcher().sites().at(1).item().text,
              window->watcher().sites().at(0).item().text);
    // value(1) gives an empty item when the file has fewer than two, so a missing entry fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(decodeSiteFile(readAll(siteFilePath())).items.value(1).text,
              encodeSiteEntry(options));

    // Changed by hand, the box holds what it shows.
    scanText->setText(s("Sold"));
    // Setting the text replaces the long value held behind the box; otherwise the edit would be
    // lost and the old 2,000,009 characters would be added.
    EXPECT_EQ(window->editorOptions().scanText, s("Sold"));
    EXPECT_TRUE(scanText->toolTip().isEmpty() || !scanText->toolTip().contains(s("shown")));
    clickEntry(0);
    EXPECT_EQ(window->editorOptions().scanText, options.scanText);
}

TEST_F(SiteEditing, RemoveWithNoneHighlightedOnlyShowsTheMessage) {
    start({{s("http://a.test/"), true}});
    const QByteArray before = readAll(siteFilePath());
    // The right click opens the menu but highlights nothing, so the removal that follows has no
    // entry to act on.
    clickEntry(0, Qt::RightButton);
    EXPECT_TRUE(control<QMenu>("Rmenu")->isVisible());
    removeIt();
    EXPECT_EQ(messages.texts(),
              QStringList{
                  s("Please highlight and then right click on the item you would like to delete")});
    EXPECT_EQ(window->watcher().sites().count(), 1);
    EXPECT_EQ(readAll(siteFilePath()), before);

    messages.shown.clear();
    // The button refuses as the menu does, but with a wording of its own.
    control<QPushButton>("Command12")->click();
    EXPECT_EQ(
        messages.texts(),
        QStringList{
            s("Could you please right click the item would like to delete from the list box.")});
    EXPECT_EQ(window->watcher().sites().count(), 1);
}

TEST_F(SiteEditing, RemoveActsOnTheHighlightedEntryNotTheOneUnderTheRightClick) {
    start({{s("http://0.test/"), true},
           {s("http://1.test/"), false},
           {s("http://2.test/"), true},
           {s("http://3.test/"), true},
           {s("http://4.test/"), true}});
    clickEntry(1);
    clickEntry(3, Qt::RightButton);
    EXPECT_EQ(list()->currentIndex().row(), 1);
    removeIt();
    EXPECT_EQ(urls(), (QStringList{s("http://0.test/"), s("http://2.test/"), s("http://3.test/"),
                                   s("http://4.test/")}));
    EXPECT_EQ(readAll(siteFilePath()), encodeSiteFile(window->watcher().sites().items()));
    EXPECT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(), s("http://1.test/")); // as before

    removeIt();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(window->watcher().sites().count(), 4);
}

TEST_F(SiteEditing, AFailedSaveIsReportedAndTheListKeepsTheChange) {
    startWindow();
    // A folder cannot be opened as a file for writing, so the save fails whatever rights the user
    // has. It is made after the window has started, so that loading is not affected.
    QDir(dir.path()).mkdir(s("data.txt")); // a folder where the file should be
    messages.shown.clear();
    control<QPushButton>("Command11")->click();
    EXPECT_EQ(window->watcher().sites().count(), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(siteFilePath()))
        << messages.shown[0].text.toStdString();
}

TEST_F(SiteEditing, AListFromOlderSoftwareKeepsItsAccentsWhenASiteIsAdded) {
    // The accented letters are single bytes, which are not valid UTF-8 here. A hex escape runs on
    // through any hex digits after it, so these work because the next characters (".", "m", "l",
    // "\t") are not hex digits.
    writeSiteFile("True\thttp://caf\xe9.test/" + QByteArray(100, ' ') +
                  "\t0\t0\t0\tFalse\tTrue\tcr\xe8me br\xfbl\xe9\tTrue\tFalse\n\r\n");
    startWindow();
    EXPECT_TRUE(messages.shown.empty());
    clickEntry(0);
    EXPECT_EQ(control<QLineEdit>("Text1")->text(), s("crème brûlé"));
    control<QLineEdit>("TextUrls")->setText(s("http://thé.test/"));
    // Adding one site writes the whole list again, so the old entry is converted to UTF-8 along
    // with the new one.
    control<QPushButton>("Command11")->click();

    const QString saved = QString::fromUtf8(readAll(siteFilePath()));
    EXPECT_TRUE(saved.contains(s("http://café.test/"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(s("\tcrème brûlé\t"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(s("http://thé.test/"))) << saved.toStdString();
    // The replacement character would appear if the old bytes had been misread on loading, or if
    // any had been written back unconverted.
    EXPECT_FALSE(saved.contains(QChar::ReplacementCharacter));
}

TEST_F(SiteEditing, ASelectorIsAddedWithTheSiteAndLoadedBackOrEmptied) {
    start({{s("http://plain.test/"), true}});
    auto* selector = control<QLineEdit>("TextSelector");
    EXPECT_EQ(selector->accessibleName(), s("Watch only (CSS selector)"));
    control<QLineEdit>("TextUrls")->setText(s("http://shop.test/"));
    selector->setText(s(".availability, .price"));
    control<QPushButton>("Command11")->click();
    // The selector is the last field, behind the two flags for found and not found, and the line
    // break follows it directly.
    EXPECT_TRUE(readAll(siteFilePath()).contains("\tTrue\tFalse\t.availability, .price\n"));
    EXPECT_EQ(storedSettings().value(s("TextSelector")), s(".availability, .price"));

    clickEntry(0); // the entry without a selector empties the box
    EXPECT_EQ(selector->text(), QString());
    clickEntry(1);
    EXPECT_EQ(selector->text(), s(".availability, .price"));
}

TEST_F(SiteEditing, SimpleScanGreysTheSelectorOut) {
    start({});
    auto* selector = control<QLineEdit>("TextSelector");
    EXPECT_TRUE(selector->isEnabled());
    // Clicked twice, to check that clearing the box gives the selector back as well.
    control<QCheckBox>("CheckSimpleType")->click();
    EXPECT_FALSE(selector->isEnabled());
    control<QCheckBox>("CheckSimpleType")->click();
    EXPECT_TRUE(selector->isEnabled());
}

TEST_F(SiteEditing, AMarkTickedOrClearedReachesTheFileAtOnce) {
    start({{s("http://a.test/"), true}, {s("http://b.test/"), false}});
    auto* model = list()->model();
    // Sets the check state through the model, the same route a view takes when a mark is clicked.
    ASSERT_TRUE(model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_TRUE(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    // The first window is gone before the second starts, so the marks seen below must have come
    // from the file.
    window.reset();
    startWindow();
    EXPECT_FALSE(window->watcher().sites().at(0).isTicked());
    EXPECT_TRUE(window->watcher().sites().at(1).isTicked());
    EXPECT_EQ(urls(), (QStringList{s("http://a.test/"), s("http://b.test/")}));
}
