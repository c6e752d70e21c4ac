/*
 * Checks the file that holds the list of watched sites, first as bytes and then on disk.
 * encodeSiteFile and decodeSiteFile turn a list of entries with check marks into lines and back,
 * without looking into an entry's text. SiteFile adds loading, saving and a lock file beside the
 * list, so that one run keeps the list while others may just read it. Save returns nothing on
 * success and a message on failure, and takeNotice hands out a message about a take-over once.
 * Several tests create two SiteFile objects on one path to stand for two runs, and destroying one
 * stands for that run's end.
 */
#include "core/sites/sitefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvedale;

namespace {

const QString kEntry = QStringLiteral("http://u.test/") + QString(100, QLatin1Char(' ')) +
                       QStringLiteral("\t1\t0\t0\tFalse\tTrue\tabc\tFalse\tTrue");

// A file that cannot be opened reads as empty, so a comparison with expected content fails instead
// of crashing.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT needs a void function and leaves just this helper, not the test that called it. The
// file is flushed and closed when the QFile goes out of scope, so the bytes are on disk on return.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A fixed time makes the names of kept copies predictable: 21:05:07 becomes 210507 in the name.
const QDateTime kNow(QDate(2026, 12, 16), QTime(21, 5, 7));

} // namespace

TEST(SiteFileFormat, WritesOneLfLinePerItemAndCrLfAtTheEnd) {
    // An item is its check mark, a tab, the entry and a line feed. The closing CR LF is written
    // once, and also for an empty list.
    EXPECT_EQ(encodeSiteFile({{kEntry, true}}), "True\t" + kEntry.toUtf8() + "\n\r\n");
    EXPECT_EQ(encodeSiteFile({{kEntry, false}, {QStringLiteral("é"), true}}),
              "False\t" + kEntry.toUtf8() + "\nTrue\t\xc3\xa9\n\r\n");
    EXPECT_EQ(encodeSiteFile({}), QByteArray("\r\n"));
}

TEST(SiteFileFormat, ReadsBackWhatItWrote) {
    // Two equal items must both survive, and an entry may contain tabs itself: just the first tab
    // of a line separates the check mark from the text.
    const QVector<SiteItem> items = {
        {kEntry, true}, {kEntry, true}, {QStringLiteral("x\ty"), false}};
    const DecodedSiteFile decoded = decodeSiteFile(encodeSiteFile(items));
    EXPECT_TRUE(decoded.error.isEmpty());
    EXPECT_EQ(decoded.items, items);
    EXPECT_TRUE(decodeSiteFile("\r\n").items.isEmpty());
    EXPECT_TRUE(decodeSiteFile("\r\n").error.isEmpty());
}

TEST(SiteFileFormat, SkipsLinesWithoutTabOrWithoutEntryText) {
    // Of these five lines, the first has no tab, the second has no text behind it and the fourth
    // is empty. They are skipped without an error, although the first would not be a valid check
    // mark either.
    const DecodedSiteFile decoded =
        decodeSiteFile("no tab here\nTrue\t\nFalse\tb\n\nTrue\tc\tc2\r\n");
    EXPECT_TRUE(decoded.error.isEmpty());
    const QVector<SiteItem> expected = {{QStringLiteral("b"), false},
                                        {QStringLiteral("c\tc2"), true}};
    EXPECT_EQ(decoded.items, expected);
}

TEST(SiteFileFormat, CrLfLineEndsLoadAsTheSameEntries) {
    QByteArray crlf = encodeSiteFile({{kEntry, true}, {kEntry, false}});
    // This also doubles the CR of the closing line end. The next call folds it back: "\n\r\n"
    // becomes "\r\n\r\r\n" and then "\r\n\r\n".
    crlf.replace("\n", "\r\n");
    crlf.replace("\r\r\n", "\r\n");
    const DecodedSiteFile decoded = decodeSiteFile(crlf);
    const QVector<SiteItem> expected = {{kEntry, true}, {kEntry, false}};
    EXPECT_EQ(decoded.items, expected);
}

TEST(SiteFileFormat, StopsAtTheFirstBadCheckField) {
    struct Case {
        QByteArray bytes;
        int itemsBefore;
        int line;
    };
    // Lines count from 1, and nothing after the bad line is loaded: the first row gives one item
    // although its third line is good. The length 11 is given because the bytes contain zeros, at
    // which a plain C string would end. The literal is split after \x7f because the E that follows
    // would be read as another hex digit. The last row shows that 1 does not stand for True here.
    const Case cases[] = {
        {"True\ta\nYes\tb\nTrue\tc\n\r\n", 1, 2},
        {QByteArray("\x7f"
                    "ELF\x02\x01\t\x00\x00\x01\n",
                    11),
         0, 1},
        {"True\ta\nFalse\tb\n1\tc\n", 2, 3},
    };
    for (const Case& c : cases) {
        const DecodedSiteFile decoded = decodeSiteFile(c.bytes);
        EXPECT_EQ(decoded.items.size(), c.itemsBefore);
        EXPECT_EQ(decoded.errorLine, c.line);
        EXPECT_TRUE(decoded.error.contains(QStringLiteral("line %1").arg(c.line)))
            << decoded.error.toStdString();
    }
}

TEST(SiteFileFormat, AcceptsOtherLetterCasesOfTheCheckField) {
    const DecodedSiteFile decoded = decodeSiteFile("TRUE\ta\nfalse\tb\n");
    const QVector<SiteItem> expected = {{QStringLiteral("a"), true}, {QStringLiteral("b"), false}};
    EXPECT_EQ(decoded.items, expected);
}

TEST(SiteFileFormat, ReadsAHundredThousandLines) {
    QVector<SiteItem> items(100000, SiteItem{kEntry, true});
    const DecodedSiteFile decoded = decodeSiteFile(encodeSiteFile(items));
    EXPECT_EQ(decoded.items.size(), 100000);
}

// The test framework builds a new fixture for each test, so each one gets its own folder, which is
// removed afterwards. path() just names the file and does not create it.
class SiteFileOnDisk : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("data.txt")); }
};

TEST_F(SiteFileOnDisk, AMissingFileIsReportedAndGivesAnEmptyList) {
    SiteFile file(path());
    const SiteFile::Loaded loaded = file.load(kNow);
    EXPECT_TRUE(loaded.items.isEmpty());
    // A missing file is not treated as an empty list in silence: the user is told which path was
    // looked for.
    EXPECT_EQ(loaded.message, QStringLiteral("File not found: ") + path());
}

TEST_F(SiteFileOnDisk, SaveReplacesTheFileWhole) {
    // The old content is much longer than the new one, so overwriting it in place without cutting
    // it would leave a tail of x.
    writeAll(path(), QByteArray(5000, 'x'));
    {
        // The inner scope ends this SiteFile before the folder is listed, because its lock file
        // lies in the same folder for as long as it lives.
        SiteFile file(path());
        // No load came before, so save has to take the lock by itself.
        EXPECT_FALSE(file.save({{kEntry, true}}).has_value());
        EXPECT_EQ(readAll(path()), encodeSiteFile({{kEntry, true}}));
    }
    // No temporary file is left, and the lock goes with the run that held it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.txt")});
}

TEST_F(SiteFileOnDisk, ASecondRunOnTheSameListReadsItButSavesNothing) {
    writeAll(path(), encodeSiteFile({{kEntry, true}}));
    // Held by pointer, so that the test can end this run in the middle with reset().
    auto first = std::make_unique<SiteFile>(path());
    EXPECT_TRUE(first->load(kNow).message.isEmpty());
    SiteFile second(path());
    const SiteFile::Loaded loaded = second.load(kNow);
    // The lock keeps the second run from writing, not from reading.
    EXPECT_EQ(loaded.items, (QVector<SiteItem>{{kEntry, true}}));
    EXPECT_TRUE(second.inUseElsewhere());
    EXPECT_TRUE(
        loaded.message.startsWith(QStringLiteral("The site list ") + path() +
                                  QStringLiteral(" is in use by another Orvedale (process ")))
        << loaded.message.toStdString();
    // The first adds an entry; the second's save would drop it, and is refused.
    EXPECT_FALSE(first->save({{kEntry, true}, {QStringLiteral("added"), true}}).has_value());
    const std::optional<QString> refused = second.save({});
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->startsWith(QStringLiteral("The site list was not saved: ")));
    // The file still has the first run's two entries. Had the second's empty list been written,
    // there would be none.
    EXPECT_EQ(decodeSiteFile(readAll(path())).items.size(), 2);
    // Once the first has ended, a new run holds the list.
    first.reset();
    SiteFile third(path());
    EXPECT_TRUE(third.load(kNow).message.isEmpty());
    EXPECT_FALSE(third.save({}).has_value());
}

TEST_F(SiteFileOnDisk, ARunThatFoundTheListInUseTakesItOverAtItsNextSaveOnceTheOtherHasEnded) {
    writeAll(path(), encodeSiteFile({{kEntry, true}}));
    auto first = std::make_unique<SiteFile>(path());
    first->load(kNow);
    SiteFile second(path());
    second.load(kNow);
    ASSERT_TRUE(second.inUseElsewhere());
    const QVector<SiteItem> firstList = {{kEntry, true}, {QStringLiteral("first's"), true}};
    // The first run saves after the second has loaded, so the file now differs from what the
    // second knows. That difference is what makes a copy necessary later.
    ASSERT_FALSE(first->save(firstList).has_value());
    const QVector<SiteItem> secondList = {{kEntry, true}, {QStringLiteral("second's"), true}};
    const std::optional<QString> refused = second.save(secondList);
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains(path() + QStringLiteral(".lock"))) << refused->toStdString();
    // A refused save takes nothing over, so there is no notice yet.
    EXPECT_TRUE(second.takeNotice().isEmpty());

    first.reset(); // ended, however: its lock names a process that is gone
    // Save tries the lock again each time it is called without holding it, so the second run gets
    // the list without a new load.
    ASSERT_FALSE(second.save(secondList).has_value());
    EXPECT_FALSE(second.inUseElsewhere());
    EXPECT_EQ(decodeSiteFile(readAll(path())).items, secondList);
    // What the first saved after the second read the list is kept, and the notice says where.
    const QString notice = second.takeNotice();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("This Orvedale now keeps the site list ")))
        << notice.toStdString();
    const QStringList copies = QDir(dir.path()).entryList({QStringLiteral("data.txt.*.bak")});
    // There must be a copy before first() may be called on the list, hence the ASSERT. The name is
    // searched by pattern, since the test does not predict its time stamp.
    ASSERT_EQ(copies.size(), 1);
    // The copy holds the first run's list, with the entry that the second's save has just replaced
    // in the main file.
    EXPECT_EQ(decodeSiteFile(readAll(dir.filePath(copies.first()))).items, firstList);
    EXPECT_TRUE(notice.contains(copies.first())) << notice.toStdString();
    EXPECT_TRUE(second.takeNotice().isEmpty()); // told once
    // A third run now finds the list held.
    SiteFile third(path());
    third.load(kNow);
    EXPECT_TRUE(third.inUseElsewhere());
}

TEST_F(SiteFileOnDisk, ATakeOverOfAnUnchangedListKeepsNoCopy) {
    writeAll(path(), encodeSiteFile({{kEntry, true}}));
    auto first = std::make_unique<SiteFile>(path());
    first->load(kNow);
    SiteFile second(path());
    const QVector<SiteItem> loaded = second.load(kNow).items;
    // holdList tries to take the lock and says whether this run has it now. It fails as long as
    // the first run lives and succeeds after the reset below.
    EXPECT_FALSE(second.holdList());
    first.reset();
    EXPECT_TRUE(second.holdList());
    EXPECT_TRUE(second.takenOver());
    // Nothing was saved between this run's load and its take-over, so the list it read is still
    // the one on disk.
    EXPECT_TRUE(second.unchangedHere(loaded));
    ASSERT_FALSE(second.save(loaded).has_value());
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.bak")}).isEmpty());
    // The take-over stays pending until the first save that succeeds, and this save ends it.
    EXPECT_FALSE(second.takenOver());
}

TEST_F(SiteFileOnDisk, ALockOfAnotherComputerIsNamedAndTakenOverOnlyWhenAsked) {
    writeAll(path(), encodeSiteFile({{kEntry, true}}));
    // As a run on another computer leaves it: its process number means nothing here.
    writeAll(path() + QStringLiteral(".lock"), "4242\nLumivar\nother-host\n");
    SiteFile file(path());
    const SiteFile::Loaded loaded = file.load(kNow);
    EXPECT_TRUE(file.inUseElsewhere());
    EXPECT_EQ(file.otherComputer(), QStringLiteral("other-host"));
    EXPECT_TRUE(loaded.message.contains(QStringLiteral("process 4242 on other-host")))
        << loaded.message.toStdString();
    EXPECT_TRUE(loaded.message.contains(path() + QStringLiteral(".lock")));
    // The message tells the user which file to delete, because a process on another host cannot be
    // checked from here and the lock would otherwise stay for good.
    const std::optional<QString> refused = file.save({});
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(
        refused->contains(QStringLiteral("delete the file ") + path() + QStringLiteral(".lock")))
        << refused->toStdString();
    EXPECT_FALSE(file.holdList()); // however often tried

    // This explicit call is the way past a foreign lock. After it the save works, the other
    // computer is forgotten and the user gets a notice.
    ASSERT_TRUE(file.takeOverFromOtherComputer());
    EXPECT_FALSE(file.save({}).has_value());
    EXPECT_TRUE(file.otherComputer().isEmpty());
    EXPECT_FALSE(file.takeNotice().isEmpty());
}

TEST_F(SiteFileOnDisk, AReleasedListIsFreeForTheNextRun) {
    writeAll(path(), encodeSiteFile({{kEntry, true}}));
    SiteFile first(path());
    first.load(kNow);
    // The first object stays alive here, so it is release() and not the destructor that removes
    // the lock file.
    first.release();
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
    SiteFile second(path());
    second.load(kNow);
    EXPECT_FALSE(second.inUseElsewhere());
}

TEST_F(SiteFileOnDisk, AFailedSaveIsReportedAndKeepsTheOldFile) {
    writeAll(path(), "True\told\n\r\n");
    // A folder where the new file's temporary sibling would go makes the write fail.
    SiteFile blocked(dir.filePath(QStringLiteral("data.txt/inside.txt")));
    // data.txt is an ordinary file, so nothing can be created beneath it and the save must fail.
    // The message has to name the file that was meant.
    const std::optional<QString> failure = blocked.save({{kEntry, true}});
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QStringLiteral("inside.txt"))) << failure->toStdString();
    EXPECT_EQ(readAll(path()), QByteArray("True\told\n\r\n"));
}

TEST_F(SiteFileOnDisk, LinesLeftUnreadAreKeptInACopyBeforeTheNextSave) {
    const QByteArray original = "True\ta\nMaybe\tb\nTrue\tc\n\r\n";
    writeAll(path(), original);
    SiteFile file(path());
    const SiteFile::Loaded loaded = file.load(kNow);
    ASSERT_EQ(loaded.items.size(), 1);
    const QString copy = path() + QStringLiteral(".20261216-210507.bak");
    EXPECT_TRUE(loaded.message.contains(copy)) << loaded.message.toStdString();
    // Load just announces the copy's name. The file itself is made by the save that would destroy
    // the unread lines.
    EXPECT_FALSE(QFile::exists(copy));

    EXPECT_FALSE(file.save(loaded.items).has_value());
    EXPECT_EQ(readAll(copy), original);
    EXPECT_EQ(readAll(path()), QByteArray("True\ta\n\r\n"));

    // Only the first save after such a load makes a copy.
    QFile::remove(copy);
    // After the first save the file holds what the run knows, so nothing unread is left to keep.
    EXPECT_FALSE(file.save(loaded.items).has_value());
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(SiteFileOnDisk, AnEarlierCopyIsNeverOverwritten) {
    writeAll(path(), "Maybe\tb\n");
    const QString earlier = path() + QStringLiteral(".20261216-210507.bak");
    // This takes the name that the load at the fixed time would choose.
    writeAll(earlier, "earlier");
    SiteFile file(path());
    const SiteFile::Loaded loaded = file.load(kNow);
    // The name is already in use, so a number is put before the ending and the copy goes to
    // "-2.bak" instead.
    EXPECT_TRUE(loaded.message.contains(path() + QStringLiteral(".20261216-210507-2.bak")));
    EXPECT_FALSE(file.save({}).has_value());
    EXPECT_EQ(readAll(earlier), QByteArray("earlier"));
}

// Odd files through the real reader and writer: what loads, and that a save and a second
// load give back the same list.
TEST_F(SiteFileOnDisk, OddFilesLoadAsTheirEntriesAndSurviveASaveUnchanged) {
    // One line of 30 MB is far beyond any real entry but still under the size limit tested below,
    // so it must load whole.
    const QString longText = QString(30 * 1024 * 1024, QLatin1Char('x'));
    struct Case {
        const char* name;
        QByteArray bytes;
        QVector<SiteItem> expected;
    };
    // The code page row has single bytes such as e9 that are not valid UTF-8, so the file is read
    // as Windows-1252. The row with just a CR behind the tab gives no item, since nothing is left
    // once the CR is gone. In "\r\r\n" both CRs belong to the line end. The literal is split
    // before the b because it would count as a hex digit.
    const Case cases[] = {
        {"windows-1252 from older software",
         "True\thttp://caf\xe9.test/\t0\t0\t0\tFalse\tTrue\tcr\xe8me br\xfbl\xe9\x80\tTrue\tFalse\n"
         "\r\n",
         {{QStringLiteral("http://café.test/\t0\t0\t0\tFalse\tTrue\tcrème brûlé€\tTrue\tFalse"),
           true}}},
        {"UTF-8 stays UTF-8", "False\tcaf\xc3\xa9\n\r\n", {{QStringLiteral("café"), false}}},
        {"a byte-order mark", "\xef\xbb\xbfTrue\ta\n\r\n", {{QStringLiteral("a"), true}}},
        // Only the file's first mark is not content: one that begins an entry is its text.
        {"an entry that is only a byte-order mark",
         "\xef\xbb\xbfTrue\t\xef\xbb\xbf\nFalse\t\xef\xbb\xbf\xef\xbb\xbf"
         "b\tc\n\r\n",
         {{QString(QChar(0xFEFF)), true},
          {QString(2, QChar(0xFEFF)) + QStringLiteral("b\tc"), false}}},
        {"a CR at the end of the only entry", "True\t\r", {}},
        {"CR CR LF",
         "True\ta\r\r\nFalse\tb\r\n\r\n",
         {{QStringLiteral("a"), true}, {QStringLiteral("b"), false}}},
        {"a 30 MB line", "True\t" + longText.toLatin1() + "\n\r\n", {{longText, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path(), c.bytes);
        // The object lives for one pass of the loop, so its lock is gone before the next case
        // writes its file.
        SiteFile file(path());
        const SiteFile::Loaded first = file.load(kNow);
        // An empty message means that none of these files counts as damaged, so no copy will be
        // made of them either.
        EXPECT_TRUE(first.message.isEmpty()) << first.message.toStdString();
        EXPECT_EQ(first.items, c.expected);
        ASSERT_FALSE(file.save(first.items).has_value());
        // The lock is still held by the object above, so this load may carry a message about that.
        // Just the items are compared.
        EXPECT_EQ(SiteFile(path()).load(kNow).items, first.items);
    }
}

TEST_F(SiteFileOnDisk, WhatIsNotARegularFileOrFarTooLargeIsNeitherReadNorWrittenOver) {
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Opening a pipe for reading waits for a writer, so load must look at the kind of file before
    // it opens it. Otherwise this test would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.filePath(QStringLiteral("zero"));
    // The device never reaches an end and is hidden behind a link, so the check has to follow the
    // link to its target.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString huge = dir.filePath(QStringLiteral("huge"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte more than 256 MB, that is 268435456 + 1, so the size lies just past the limit.
        ASSERT_TRUE(file.resize((qint64(256) << 20) + 1)); // sparse: no disk used
    }
    const struct {
        QString path;
        const char* reason;
    } cases[] = {{fifo, "is not a regular file"},
                 {device, "is not a regular file"},
                 {huge, "holds more than 256 MB"},
                 {dir.path(), "is not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const QFileInfo before(c.path);
        SiteFile file(c.path);
        const SiteFile::Loaded loaded = file.load(kNow);
        EXPECT_TRUE(loaded.items.isEmpty());
        EXPECT_TRUE(loaded.message.contains(c.path)) << loaded.message.toStdString();
        EXPECT_TRUE(loaded.message.contains(QLatin1String(c.reason)))
            << loaded.message.toStdString();

        // Save refuses for the same reason as load. Replacing the path with a new file would
        // otherwise destroy the pipe, the link or the large file.
        const std::optional<QString> refused = file.save({{kEntry, true}});
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(QLatin1String(c.reason))) << refused->toStdString();
        const QFileInfo after(c.path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.size(), before.size());
    }
}

TEST_F(SiteFileOnDisk, TheFolderIsSyncedOnceTheNewFileIsInPlace) {
    writeAll(path(), "True\told\n\r\n");
    QStringList synced;
    // The second constructor argument stands in for the step that syncs the folder. Save calls it
    // with the folder's path, and the test records the call and then does the real sync, so that
    // save gets a true result.
    SiteFile file(path(), [&](const QString& folder) {
        // The rename is what the sync makes durable, so it must already have happened.
        EXPECT_EQ(readAll(path()), encodeSiteFile({{kEntry, true}}));
        synced << folder;
        return syncFolderToDisk(folder);
    });
    EXPECT_FALSE(file.save({{kEntry, true}}).has_value());
    // One call with the absolute folder is expected. A second sync or one of another folder would
    // change this list.
    EXPECT_EQ(synced, QStringList{QFileInfo(path()).absolutePath()});
}
