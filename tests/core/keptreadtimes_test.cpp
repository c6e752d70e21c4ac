#include "core/sites/keptreadtimes.h"

#include "tests/core/pagememoryhelpers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

QString hourly(const char* url) {
    SiteOptions options;
    options.url = s(url);
    options.schedule.interval = CheckInterval{1, IntervalUnit::Hours};
    return encodeSiteEntry(options);
}

// Each run a new list over the same file.
class KeptTimes : public ::testing::Test {
protected:
    struct Run {
        explicit Run(const QString& path) : kept(ReadTimesStore(path)) {}
        SiteListModel pages;
        KeptReadTimes kept;
    };

    QTemporaryDir dir;
    QString path = dir.filePath(s("read-times.json"));
    const QDateTime ten = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);

    std::unique_ptr<Run> start(const QVector<SiteItem>& items, const QString& at = {}) {
        auto run = std::make_unique<Run>(at.isEmpty() ? path : at);
        run->pages.setItems(items);
        run->kept.start(run->pages);
        return run;
    }
};

} // namespace

TEST_F(KeptTimes, APageOnItsOwnIntervalKeepsItsLastReadAcrossARestart) {
    const QString a = hourly("http://a.test/");
    const QString everyPass = entryFor(s("http://b.test/"));
    {
        auto first = start({{a, true}, {everyPass, true}});
        first->pages.noteReadBegun(first->pages.keyAt(0), ten);
        first->pages.noteReadBegun(first->pages.keyAt(1), ten);
    }
    auto second = start({{everyPass, true}, {a, true}, {hourly("http://c.test/"), true}});
    EXPECT_EQ(second->pages.at(1).lastReadStart, ten);
    EXPECT_FALSE(second->pages.at(0).lastReadStart); // read at every pass: nothing to keep
    EXPECT_FALSE(second->pages.at(2).lastReadStart);

    // The file keeps only what is listed now: a later read of c drops nothing of a.
    second->pages.noteReadBegun(second->pages.keyAt(2), ten.addSecs(60));
    auto third = start({{a, true}, {hourly("http://c.test/"), true}});
    EXPECT_EQ(third->pages.at(0).lastReadStart, ten);
    EXPECT_EQ(third->pages.at(1).lastReadStart, ten.addSecs(60));
}

TEST_F(KeptTimes, TakingTheListOverStartsAgainWithOneWriteAReadAndTheLaterTime) {
    const QString a = hourly("http://a.test/");
    int writes = 0;
    SiteListModel pages;
    KeptReadTimes kept(ReadTimesStore(path, [&writes](const QString&) { return ++writes > 0; }));
    pages.setItems({{a, true}});
    kept.start(pages);
    pages.noteReadBegun(pages.keyAt(0), ten.addSecs(3600));
    // Meanwhile the run that held the list kept an earlier read.
    ASSERT_FALSE(ReadTimesStore(path).save({{a, ten}}));
    kept.start(pages);
    EXPECT_EQ(pages.at(0).lastReadStart, ten.addSecs(3600));

    writes = 0;
    pages.noteReadBegun(pages.keyAt(0), ten.addSecs(7200));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(start({{a, true}})->pages.at(0).lastReadStart, ten.addSecs(7200));

    // A time kept later than this run's read is taken.
    ASSERT_FALSE(ReadTimesStore(path).save({{a, ten.addSecs(9000)}}));
    kept.start(pages);
    EXPECT_EQ(pages.at(0).lastReadStart, ten.addSecs(9000));
}

TEST_F(KeptTimes, ADamagedFileGivesNoTimesAndTheNextReadReplacesIt) {
    const QString a = hourly("http://a.test/");
    for (const QByteArray& damaged : {QByteArray("{\"reads\": {"), QByteArray("[1, 2]"),
                                      QByteArray("{\"reads\": {\"x\": 5}}")}) {
        write(path, damaged);
        auto run = start({{a, true}});
        EXPECT_FALSE(run->pages.at(0).lastReadStart) << damaged.constData();
        run->pages.noteReadBegun(run->pages.keyAt(0), ten);
        EXPECT_EQ(start({{a, true}})->pages.at(0).lastReadStart, ten) << damaged.constData();
    }
}

TEST_F(KeptTimes, AFileThatCannotBeWrittenIsToldOnceUntilAWriteGoesWell) {
    const QString folder = dir.filePath(s("later"));
    auto run = start({{hourly("http://a.test/"), true}}, folder + s("/read-times.json"));
    QStringList failed;
    QObject::connect(&run->kept, &KeptReadTimes::failed,
                     [&failed](const QString& message) { failed << message; });
    const int key = run->pages.keyAt(0);
    run->pages.noteReadBegun(key, ten);
    run->pages.noteReadBegun(key, ten.addSecs(3600));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).startsWith(s("When pages were last read could not be kept in ")));
    EXPECT_EQ(run->pages.at(0).lastReadStart, ten.addSecs(3600)); // monitoring goes on

    ASSERT_TRUE(QDir().mkpath(folder));
    run->pages.noteReadBegun(key, ten.addSecs(7200));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    run->pages.noteReadBegun(key, ten.addSecs(10800));
    EXPECT_EQ(failed.count(), 2);
}
