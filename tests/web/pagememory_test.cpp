// Keeping watching, what each page is compared with outlives the program: a change made while
// it was closed alerts at the first read after the next start.
#include "core/sites/pagememorystore.h"

#include "tests/support/testhelpers.h"
#include "tests/web/realpagestest.h"

#include <QDir>
#include <QRadioButton>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// A restart is window.reset() followed by startWith: the window goes, while the server, the
// notifier and the files on disk stay. What the new window knows of earlier reads can therefore
// only come from those files.
class PageMemory : public RealPagesTest {
protected:
    // The program started over the site file as written, as at a login.
    void startWith(const SiteOptions& site, bool keepWatching) {
        writeSiteFile(encodeSiteFile({{encodeSiteEntry(site), true}}));
        writeSettings({{s("TextWhen"), s("60")},
                       {s("c2"), s("0")},
                       {s("KeepWatching"), keepWatching ? s("1") : s("0")}});
        startWindow(&retrieval, &tester);
    }
    // Switches on, and runs the clock until the first pass has ended.
    void pass() {
        control<QRadioButton>("Option1")->click();
        clock.advanceSeconds(60);
    }
    // Only bodies with this phrase count, so a message of another kind would not pass for a
    // change.
    int alerts() const { return notifier.bodies.filter(s(" Site Changed at ")).size(); }
    QStringList keptFiles() const {
        // A folder that does not exist lists no files, so a run that keeps nothing counts 0
        // whether or not the folder was made.
        return QDir(PageMemoryStore::folderBeside(siteFilePath())).entryList(QDir::Files);
    }
};

SiteOptions rawPage(const QString& url) {
    SiteOptions options;
    options.url = url;
    options.simpleScan = true;
    return options;
}

} // namespace

// Both rounds serve price 10, close, and serve price 12 before the restart. Kept, the baseline is
// price 10 and the first read alerts; not kept, that read only sets a new baseline. Each round has
// its own path, so its hits start at 0.
TEST_F(PageMemory, AChangeMadeWhileClosedAlertsAtTheFirstReadOnlyWhenKeepingWatching) {
    for (const bool keepWatching : {true, false}) {
        SCOPED_TRACE(keepWatching ? "keeping watching" : "not keeping watching");
        const QString path = keepWatching ? s("/kept") : s("/not-kept");
        const SiteOptions site = rawPage(server.url(path));
        notifier.bodies.clear();
        server.page(path, "<p>price 10</p>");
        startWith(site, keepWatching);
        pass();
        ASSERT_NE(baseline(0), nullptr);
        EXPECT_EQ(alerts(), 0);
        EXPECT_EQ(keptFiles().size(), keepWatching ? 1 : 0);

        window.reset(); // the program ends
        server.page(path, "<p>price 12</p>");
        startWith(site, keepWatching);
        // This is checked before the second run reads anything, so a baseline found here was
        // loaded from disk.
        EXPECT_EQ(baseline(0) != nullptr, keepWatching);
        pass();
        EXPECT_EQ(server.hits(path), 2);
        EXPECT_EQ(alerts(), keepWatching ? 1 : 0);
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(s(" | ")).toStdString();
        window.reset();
    }
}

// The text found is told once, and a restart must not tell it again. Only a read without it, here
// "Sold out", makes the next find news, which brings the bodies from 1 to 2.
TEST_F(PageMemory, KeepingWatchingATextFoundBeforeTheCloseIsNotToldAgain) {
    SiteOptions site = rawPage(server.url(s("/stock")));
    site.notifyAnyChange = false;
    site.notifySpecificText = true;
    site.scanText = s("In stock");
    server.page(s("/stock"), "<p>In stock</p>");
    startWith(site, true);
    pass();
    EXPECT_EQ(notifier.bodies.size(), 1);

    window.reset();
    startWith(site, true);
    pass();
    EXPECT_EQ(server.hits(s("/stock")), 2);
    EXPECT_EQ(notifier.bodies.size(), 1);

    window.reset();
    server.page(s("/stock"), "<p>Sold out</p>");
    startWith(site, true);
    pass();
    server.page(s("/stock"), "<p>In stock again</p>");
    // Monitoring is already on, so the clock alone brings the next pass. The reads add up to 4:
    // one in each of the first two runs and two in the third.
    clock.advanceSeconds(60);
    EXPECT_EQ(server.hits(s("/stock")), 4);
    EXPECT_EQ(notifier.bodies.size(), 2);
}
