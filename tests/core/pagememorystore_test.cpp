#include "core/sites/pagememorystore.h"

#include "tests/core/pagememoryhelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

mode_t modeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 0777;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class PageMemoryFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder = PageMemoryStore::folderBeside(dir.filePath(s("data.txt")));
    int syncs = 0; // one a file written, and one for the folder made
    PageMemoryStore store{folder, [this](const QString& path) {
                              ++syncs;
                              return syncFolderToDisk(path);
                          }};
};

} // namespace

TEST_F(PageMemoryFiles, WhatIsKeptComesBackForTheSameEntryOnly) {
    EXPECT_EQ(folder, dir.filePath(s("page-memory")));
    const ChangeMemory all{
        s("line one\r\nline \"two\"\t\\ \u00e9\u20ac\U0001F600 \x01"), s(""), {0.1 + 0.2, -1e300}};
    const ChangeMemory numberOnly{std::nullopt, std::nullopt, {std::nullopt, 12.5}};
    const ChangeMemory previousOnly{std::nullopt, s("Out of stock"), {}};
    const QString huge = QString(3 << 20, QLatin1Char('x'));
    const std::vector<std::pair<QString, ChangeMemory>> kept = {
        {entryFor(s("http://a.test/")), all},
        {entryFor(s("http://a.test/"), true), numberOnly}, // the same page read raw
        {entryFor(s("http://b.test/")) + s("\u00e9"), previousOnly},
        {entryFor(s("http://c.test/")), {huge, std::nullopt, {}}},
    };
    for (const auto& [text, memory] : kept) {
        EXPECT_EQ(store.keep(text, memory), std::nullopt);
    }
    EXPECT_EQ(syncs, 1 + int(kept.size()));
    EXPECT_EQ(modeOf(folder), 0700u);
    ASSERT_EQ(filesIn(folder).size(), kept.size());
    for (const QString& file : filesIn(folder)) {
        EXPECT_EQ(modeOf(QDir(folder).filePath(file)), 0600u);
    }

    QStringList texts{entryFor(s("http://none.test/"))};
    for (const auto& [text, memory] : kept) {
        texts << text << text;
    }
    // Another run's store over the same folder.
    const QHash<QString, ChangeMemory> loaded = PageMemoryStore(folder).load(texts);
    EXPECT_EQ(loaded.size(), int(kept.size()));
    for (const auto& [text, memory] : kept) {
        ASSERT_TRUE(loaded.contains(text)) << text.left(40).toStdString();
        EXPECT_TRUE(loaded.value(text) == memory) << text.left(40).toStdString();
    }
    EXPECT_TRUE(loaded.value(kept[0].first).previous->isEmpty()); // empty, not none

    EXPECT_EQ(store.keep(kept[0].first, numberOnly), std::nullopt);
    EXPECT_TRUE(store.load({kept[0].first}).value(kept[0].first) == numberOnly);
}

TEST_F(PageMemoryFiles, ADamagedFileOrOneOfAnotherEntryIsIgnored) {
    const QString mine = entryFor(s("http://mine.test/"));
    const QString other = entryFor(s("http://other.test/"));
    const QString good = entryFor(s("http://good.test/"));
    ASSERT_EQ(store.keep(other, baselineOf("other text")), std::nullopt);
    ASSERT_EQ(store.keep(mine, baselineOf("my text")), std::nullopt);
    ASSERT_EQ(store.keep(good, baselineOf("good text")), std::nullopt);
    QString mineFile;
    QByteArray otherBytes;
    for (const QString& name : filesIn(folder)) {
        const QByteArray bytes = readAll(QDir(folder).filePath(name));
        if (bytes.contains("my text")) {
            mineFile = QDir(folder).filePath(name);
        } else if (bytes.contains("other text")) {
            otherBytes = bytes;
        }
    }
    ASSERT_FALSE(mineFile.isEmpty());
    const QByteArray whole = readAll(mineFile);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"cut short", whole.left(whole.size() / 2)},
        {"not JSON", "my notes\n"},
        {"a list", "[1, 2]"},
        {"another entry's", otherBytes},
        {"no entry", QByteArray(whole).replace("\"entry\"", "\"entri\"")},
        {"baseline not text", QByteArray(whole).replace("\"my text\"", "12")},
        {"number not an object",
         QByteArray(whole).replace("\"baseline\"", "\"number\":3,\"baseline\"")},
        {"number not a number",
         QByteArray(whole).replace("\"baseline\"", "\"number\":{\"atLastAlert\":\"3\"},"
                                                   "\"baseline\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(mineFile, c.bytes);
        const QHash<QString, ChangeMemory> loaded = store.load({mine, good});
        EXPECT_FALSE(loaded.contains(mine));
        EXPECT_EQ(loaded.value(good).baseline, s("good text"));
    }
    // One that is no file at all is not read either.
    QFile::remove(mineFile);
    ASSERT_TRUE(QDir().mkdir(mineFile));
    EXPECT_FALSE(store.load({mine}).contains(mine));
    QDir().rmdir(mineFile);
    // A damaged file is written over at the next change.
    write(mineFile, "{");
    EXPECT_EQ(store.keep(mine, baselineOf("my new text")), std::nullopt);
    EXPECT_EQ(store.load({mine}).value(mine).baseline, s("my new text"));
}

TEST_F(PageMemoryFiles, OnlyTheFilesOfListedEntriesStay) {
    const QString a = entryFor(s("http://a.test/"));
    const QString b = entryFor(s("http://b.test/"));
    const QString c = entryFor(s("http://c.test/"));
    for (const QString& text : {a, b, c}) {
        ASSERT_EQ(store.keep(text, baselineOf("seen")), std::nullopt);
    }
    write(QDir(folder).filePath(s("0123.json.Xyz123")), "left by a cut write");
    write(QDir(folder).filePath(s(".hidden")), "");
    ASSERT_TRUE(QDir(folder).mkdir(s("someone's folder")));

    EXPECT_EQ(store.keepOnly({c, a}), std::nullopt);
    EXPECT_EQ(filesIn(folder).size(), 2);
    EXPECT_EQ(store.load({a, b, c}).keys().size(), 2);
    EXPECT_FALSE(store.load({b}).contains(b));

    EXPECT_EQ(store.forget(a), std::nullopt);
    EXPECT_EQ(store.forget(a), std::nullopt); // gone already
    EXPECT_EQ(store.load({a, c}).keys(), QStringList{c});

    EXPECT_EQ(store.keepOnly({}), std::nullopt);
    EXPECT_TRUE(filesIn(folder).isEmpty());
    EXPECT_TRUE(QDir(folder).exists()); // someone's folder is in it
    QDir(folder).rmdir(s("someone's folder"));
    EXPECT_EQ(store.keepOnly({}), std::nullopt);
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(store.keepOnly({a}), std::nullopt); // no folder: nothing to do
}

TEST_F(PageMemoryFiles, AFolderThatCannotBeMadeIsAMessageNotAnError) {
    write(folder, "a file where the folder would be");
    const QString a = entryFor(s("http://a.test/"));
    const std::optional<QString> failure = store.keep(a, baselineOf("seen"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith(s("What a page is compared with could not be kept in ") +
                                    QDir::toNativeSeparators(folder) + s(": ")))
        << failure->toStdString();
    EXPECT_TRUE(store.load({a}).isEmpty());
    EXPECT_EQ(store.forget(a), std::nullopt);
    EXPECT_EQ(readAll(folder), QByteArray("a file where the folder would be"));
}
