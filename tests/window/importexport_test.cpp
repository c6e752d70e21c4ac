// Import... and Export... of the site list's menu: the page file from and to the real window.
#include "core/sites/pagefile.h"
#include "gui/dialogs/importpreviewdialog.h"

#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// Starts each test from two listed pages, one ticked and one not, and answers the import preview
// in code: the callback keeps the plan it was given and returns importAnswer, so no dialog has to
// be operated.
class ImportExport : public WindowTest {
protected:
    std::vector<ImportPlan> previews; // what the preview was shown, each time
    bool importAnswer = true;

    // The site file has to be there before the window starts, because the window takes its list
    // from it. The messages are cleared last, so that a test counts just those of its own import
    // or export.
    void start() {
        writeSites({{s("http://a.test/"), true}, {s("http://b.test/"), false}});
        startWindow();
        window->setImportAsk([this](const ImportPlan& plan) {
            previews.push_back(plan);
            return importAnswer;
        });
        window->show();
        messages.shown.clear();
    }
    // The file is closed before the menu entry is triggered, so that its bytes are on disk when
    // the import reads them. A failed ASSERT here leaves this helper, not the test that called it.
    void importFile(const QByteArray& bytes) {
        desktop.openFrom = dir.filePath(s("import.json"));
        QFile file(desktop.openFrom);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        control<QAction>("RmenuImport")->trigger();
    }
    QStringList urls() const {
        QStringList result;
        for (const ListedPage& page : listedPagesOf(window->watcher().sites().items())) {
            result << page.options.url;
        }
        return result;
    }
};

} // namespace

TEST_F(ImportExport, ExportWritesEveryEntryOfTheListToTheFileChosen) {
    start();
    desktop.saveTo = dir.filePath(s("pages.json"));
    control<QAction>("RmenuExport")->trigger();
    const PageFileRead read = readPageFile(readAll(desktop.saveTo));
    ASSERT_EQ(read.pages.size(), 2);
    // Whole items are compared, in order, so more than the addresses has to survive the way
    // through the file.
    EXPECT_EQ(siteItemsOf(read.pages), window->watcher().sites().items());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ImportExport, ImportShowsThePreviewAndAppendsTheNewPagesAndSavesThem) {
    start();
    // Of the four pages c and e are new, a is already in the list, and the third is refused for
    // its pattern with an unclosed bracket. That gives 2 fresh, 1 listed and 1 invalid, and the
    // reason counts from zero: pages[2].
    importFile(R"({"format": "orvedale-pages", "version": 1, "pages": [
        {"url": "http://c.test/", "watched": false, "selector": "#price"},
        {"url": "http://a.test/"},
        {"url": "http://d.test/", "ignoreLines": ["/[/"]},
        {"url": "http://e.test/", "alertOn": "added"}]})");
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].fresh.size(), 2);
    EXPECT_EQ(previews[0].alreadyListed.size(), 1);
    ASSERT_EQ(previews[0].invalid.size(), 1);
    EXPECT_TRUE(previews[0].invalid[0].reason.startsWith(s("pages[2]: \"ignoreLines\"")));

    // The new pages go behind the existing two in the order of the file, so c is at position 2 and
    // e at 3, and the refused d leaves no gap.
    EXPECT_EQ(urls(), QStringList({s("http://a.test/"), s("http://b.test/"), s("http://c.test/"),
                                   s("http://e.test/")}));
    EXPECT_FALSE(window->watcher().sites().at(2).isTicked());
    EXPECT_EQ(window->watcher().sites().at(3).options().rules.alertOn, AlertOn::AddedLines);
    // Reading the site file back shows that the import saved by itself, without a further action
    // of the user.
    EXPECT_EQ(decodeSiteFile(readAll(siteFilePath())).items, window->watcher().sites().items());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ImportExport, CancelInThePreviewOrABadFileChangesNothing) {
    start();
    const QByteArray before = readAll(siteFilePath());
    importAnswer = false;
    // A bare address on a line of its own is no JSON, yet it reaches the preview, so it is the
    // answer no that keeps the list at two.
    importFile("http://new.test/\n");
    EXPECT_EQ(previews.size(), 1u);
    EXPECT_EQ(window->watcher().sites().count(), 2);

    importFile("{\"format\": \"orvedale-pages\",\n\"version\": 1,\n\"pages\": [}");
    EXPECT_EQ(previews.size(), 1u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(s("at line 3, column ")))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(window->watcher().sites().count(), 2);
    EXPECT_EQ(readAll(siteFilePath()), before);
}

TEST(ImportPreview, ListsEachKindWithItsCountAndImportsOnlyWhenSomethingIsNew) {
    ImportPlan plan;
    plan.alreadyListed.resize(2);
    plan.alreadyListed[0].options.url = s("http://a.test/");
    plan.alreadyListed[1].options.url = s("http://b.test/");
    // Listed and invalid pages together still leave nothing to import, so the button stays
    // disabled.
    plan.invalid = {{3, s("pages[3]: \"url\" is missing or empty")}};
    ImportPreviewDialog empty(plan, nullptr);
    EXPECT_FALSE(empty.findChild<QPushButton*>(s("CommandImport"))->isEnabled());
    auto* listed = empty.findChild<QListWidget*>(s("ListListed"));
    ASSERT_EQ(listed->count(), 2);
    EXPECT_EQ(listed->item(1)->text(), s("http://b.test/"));
    EXPECT_EQ(empty.findChild<QListWidget*>(s("ListInvalid"))->item(0)->text(),
              plan.invalid[0].reason);

    // The same plan with one fresh page added: this alone makes the difference between the
    // disabled and the enabled button.
    plan.fresh.resize(1);
    plan.fresh[0].options.url = s("http://c.test/");
    ImportPreviewDialog some(plan, nullptr);
    EXPECT_TRUE(some.findChild<QPushButton*>(s("CommandImport"))->isEnabled());
    EXPECT_EQ(some.findChild<QListWidget*>(s("ListNew"))->item(0)->text(), s("http://c.test/"));
}
