#include "core/sites/keptpagememory.h"

#include "tests/core/pagememoryhelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// The site list and its memory kept across runs: each run a new list over the same folder.
class KeptMemory : public ::testing::Test {
protected:
    struct Run {
        explicit Run(const QString& folder, const FolderSync& sync)
            : kept(PageMemoryStore(folder, sync)) {}
        SiteListModel pages;
        KeptPageMemory kept;
    };

    QTemporaryDir dir;
    QString folder = dir.filePath(s("page-memory"));
    int writes = 0; // one a file written
    FolderSync sync = [this](const QString& path) {
        writes += path == folder;
        return syncFolderToDisk(path);
    };
    const QString a = entryFor(s("http://a.test/"));
    const QString b = entryFor(s("http://b.test/"));

    std::unique_ptr<Run> start(const QVector<SiteItem>& items, bool keeping) {
        auto run = std::make_unique<Run>(folder, sync);
        run->pages.setItems(items);
        run->kept.start(run->pages, keeping, true);
        return run;
    }
    std::optional<QString> baselineAt(const Run& run, int position) {
        return run.pages.at(position).memory.baseline;
    }
};

} // namespace

TEST_F(KeptMemory, KeepingWatchingANewRunStartsFromWhatTheLastOneSaw) {
    {
        auto first = start({{a, true}, {b, true}}, true);
        first->pages.remember(first->pages.keyAt(0), baselineOf("a at ten"));
        first->pages.remember(first->pages.keyAt(1), {std::nullopt, s("b found"), {1.0, 2.0}});
        EXPECT_EQ(writes, 2);
        // The same memory again is not written again.
        first->pages.remember(first->pages.keyAt(0), baselineOf("a at ten"));
        EXPECT_EQ(writes, 2);
    }
    auto second = start({{b, true}, {a, false}, {a, true}}, true);
    EXPECT_TRUE(second->pages.at(0).memory ==
                (ChangeMemory{std::nullopt, s("b found"), {1.0, 2.0}}));
    EXPECT_EQ(baselineAt(*second, 1), s("a at ten"));
    EXPECT_EQ(baselineAt(*second, 2), s("a at ten"));
    EXPECT_EQ(writes, 2); // given back, not written back

    // Without Keep watching, the next run starts from nothing, and nothing is left on disk.
    auto third = start({{a, true}}, false);
    EXPECT_FALSE(baselineAt(*third, 0));
    third->pages.remember(third->pages.keyAt(0), baselineOf("a at eleven"));
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(writes, 2);
}

TEST_F(KeptMemory, WhatAnEntryRemembersGoesWithItAndFollowsItsText) {
    const QString c = entryFor(s("http://c.test/"));
    QString bAsScan;
    {
        auto run = start({{a, true}, {a, true}, {b, true}, {c, true}}, true);
        for (int position = 0; position < 4; ++position) {
            run->pages.remember(run->pages.keyAt(position), baselineOf(position < 2    ? "a text"
                                                                       : position == 2 ? "b text"
                                                                                       : "c text"));
        }
        // An identical entry is still listed: what they share stays.
        run->pages.removeAt(0);
        // A scan for text reads the page as before; the same page raw reads another text.
        SiteOptions scan = run->pages.at(1).options();
        scan.notifyAnyChange = false;
        scan.notifySpecificText = true;
        scan.scanText = s("sale");
        EXPECT_FALSE(run->pages.replaceOptions(1, scan));
        bAsScan = run->pages.at(1).item().text;
        SiteOptions raw = run->pages.at(2).options();
        raw.simpleScan = true;
        EXPECT_TRUE(run->pages.replaceOptions(2, raw));
    }
    const QString cRaw = entryFor(s("http://c.test/"), true);
    auto next = start({{a, true}, {b, true}, {bAsScan, true}, {c, true}, {cRaw, true}}, true);
    EXPECT_EQ(baselineAt(*next, 0), s("a text"));
    EXPECT_FALSE(baselineAt(*next, 1));
    EXPECT_EQ(baselineAt(*next, 2), s("b text"));
    EXPECT_FALSE(baselineAt(*next, 3));
    EXPECT_FALSE(baselineAt(*next, 4));
    next.reset();

    start({{a, true}}, true)->pages.removeAt(0);
    EXPECT_FALSE(baselineAt(*start({{a, true}}, true), 0));
}

TEST_F(KeptMemory, ASiteFileNotReadWholeRemovesNoFile) {
    {
        auto earlier = start({{a, true}, {b, true}}, true);
        earlier->pages.remember(earlier->pages.keyAt(0), baselineOf("a text"));
        earlier->pages.remember(earlier->pages.keyAt(1), baselineOf("b text"));
    }
    Run cut(folder, sync);
    cut.pages.setItems({{a, true}});
    cut.kept.start(cut.pages, true, false);
    EXPECT_EQ(baselineAt(cut, 0), s("a text"));
    EXPECT_EQ(baselineAt(*start({{b, true}}, true), 0), s("b text"));
}

TEST_F(KeptMemory, TickedLaterWhatIsKnownIsKeptAtOnceAndClearedTheFilesGo) {
    auto run = start({{a, true}, {b, true}}, false);
    run->pages.remember(run->pages.keyAt(0), baselineOf("a text"));
    run->kept.setKeeping(run->pages, true);
    EXPECT_EQ(writes, 1); // b remembers nothing yet
    run->pages.remember(run->pages.keyAt(1), baselineOf("b text"));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(baselineAt(*start({{b, true}, {a, true}}, true), 1), s("a text"));

    run->kept.setKeeping(run->pages, false);
    EXPECT_FALSE(QDir(folder).exists());
    run->pages.remember(run->pages.keyAt(1), baselineOf("b again"));
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(KeptMemory, BeforeTheStartNothingIsReadOrWritten) {
    {
        auto earlier = start({{a, true}}, true);
        earlier->pages.remember(earlier->pages.keyAt(0), baselineOf("a text"));
    }
    // Another run holds the list: this one never starts keeping.
    Run elsewhere(folder, sync);
    elsewhere.kept.setKeeping(elsewhere.pages, true);
    elsewhere.pages.setItems({{b, true}});
    elsewhere.pages.remember(elsewhere.pages.keyAt(0), baselineOf("b text"));
    elsewhere.kept.setKeeping(elsewhere.pages, false);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(baselineAt(*start({{a, true}}, true), 0), s("a text"));
}

TEST_F(KeptMemory, AStoreThatCannotBeWrittenIsToldOnceAndStopsNothing) {
    write(folder, "a file where the folder would be");
    auto run = start({{a, true}}, true);
    QStringList told;
    QObject::connect(&run->kept, &KeptPageMemory::failed,
                     [&told](const QString& message) { told << message; });
    for (const char* text : {"one", "two", "three"}) {
        run->pages.remember(run->pages.keyAt(0), baselineOf(text));
        EXPECT_EQ(baselineAt(*run, 0), s(text));
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(folder))) << told[0].toStdString();

    QFile::remove(folder);
    run->pages.remember(run->pages.keyAt(0), baselineOf("four"));
    EXPECT_EQ(told.size(), 1);
    QDir(folder).removeRecursively();
    write(folder, "in the way again");
    run->pages.remember(run->pages.keyAt(0), baselineOf("five"));
    EXPECT_EQ(told.size(), 2);
}
