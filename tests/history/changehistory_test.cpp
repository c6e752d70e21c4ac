#include "core/history/changehistory.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace orvedale;

namespace {

SiteOptions entry(const QString& url) {
    SiteOptions options;
    options.url = url;
    return options;
}

ChangeRecord change(const QString& url, int n, const QString& page = QStringLiteral("page")) {
    ChangeRecord record;
    record.at = QDateTime::fromSecsSinceEpoch(1'800'000'000 + n * 60);
    record.entry = entry(url);
    record.remembered = page + QString::number(n - 1);
    record.read = page + QString::number(n);
    record.summary = QStringLiteral("%1 → %2").arg(n - 1).arg(n);
    return record;
}

qint64 count(ChangeHistory& history, const QString& sql) {
    QSqlQuery query(history.database());
    return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
}

QList<qint64> eventIds(ChangeHistory& history) {
    QSqlQuery query(history.database());
    query.exec(QStringLiteral("SELECT id FROM events ORDER BY id"));
    QList<qint64> ids;
    while (query.next()) {
        ids << query.value(0).toLongLong();
    }
    return ids;
}

QString noise(int chars, quint32 seed) {
    QRandomGenerator random(seed);
    QString text;
    for (int i = 0; i < chars; ++i) {
        text += QChar(u'a' + random.bounded(26));
    }
    return text;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ChangeHistory, KeepsWhatTheAlertKnewAndEachTextOnce) {
    QTemporaryDir dir;
    ChangeHistory history(dir.filePath(QStringLiteral("h/history.sqlite")));
    ChangeRecord first = change(QStringLiteral("http://127.0.0.1/a"), 1);
    first.entry.notifySpecificText = true;
    first.entry.notifyAnyChange = false;
    first.entry.scanText = QStringLiteral("Sold out");
    first.entry.notifyIfFound = false;
    first.entry.notifyIfNotFound = true;
    first.entry.selector = QStringLiteral("#stock");
    first.entry.simpleScan = true;
    first.remembered.reset();
    first.read = QStringLiteral("In stock: £12 ☃\r\nline two");
    first.added = QStringLiteral("£12");
    ASSERT_TRUE(history.record(first)) << history.problem().toStdString();
    ChangeRecord second = change(QStringLiteral("http://127.0.0.1/a"), 2);
    second.entry = first.entry;
    second.remembered = first.read;
    ASSERT_TRUE(history.record(second));

    EXPECT_EQ(count(history, QStringLiteral("SELECT COUNT(*) FROM texts")), 2);
    EXPECT_EQ(count(history, QStringLiteral("SELECT COUNT(*) FROM entries")), 1);
    const QList<qint64> ids = eventIds(history);
    ASSERT_EQ(ids.size(), 2);
    const std::optional<StoredRecord> stored = history.load(ids[0]);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->kind, StoredRecord::Kind::Change);
    EXPECT_EQ(stored->at, first.at);
    EXPECT_FALSE(stored->remembered);
    EXPECT_EQ(stored->read, first.read);
    EXPECT_EQ(stored->summary, first.summary);
    const SiteOptions& options = stored->entry;
    EXPECT_EQ(options.url, first.entry.url);
    EXPECT_TRUE(options.simpleScan && options.notifySpecificText && options.notifyIfNotFound);
    EXPECT_FALSE(options.notifyAnyChange || options.notifyIfFound || options.removeSpace);
    EXPECT_EQ(options.scanText, first.entry.scanText);
    EXPECT_EQ(options.selector, first.entry.selector);
    EXPECT_EQ(history.load(ids[1])->remembered, first.read);
    EXPECT_FALSE(history.load(ids[1] + 1));
}

TEST(ChangeHistory, TheOldestGoFirstPastEachBound) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    {
        ChangeHistory history(path, {3, 256LL * 1024 * 1024});
        for (int n = 1; n <= 5; ++n) {
            ASSERT_TRUE(history.record(change(QStringLiteral("http://127.0.0.1/a"), n)));
        }
        ASSERT_TRUE(history.record(change(QStringLiteral("http://127.0.0.1/b"), 1)));
        EXPECT_EQ(count(history, QStringLiteral("SELECT COUNT(*) FROM events WHERE entry = 1")), 3);
        EXPECT_EQ(count(history, QStringLiteral("SELECT MIN(at) FROM events WHERE entry = 1")),
                  change({}, 3).at.toMSecsSinceEpoch());
        // Texts of the changes gone go with them: page2..page5 of a, page0 and page1 of b.
        EXPECT_EQ(count(history, QStringLiteral("SELECT COUNT(*) FROM texts")), 6);
    }
    const qint64 bound = 400 * 1024;
    ChangeHistory history(dir.filePath(QStringLiteral("small.sqlite")), {200, bound});
    for (int n = 1; n <= 40; ++n) {
        // Text that does not compress: 60 KB a change.
        ASSERT_TRUE(history.record(
            change(QStringLiteral("http://127.0.0.1/c"), n, noise(60'000, quint32(n)))));
        EXPECT_LE(count(history, QStringLiteral("PRAGMA page_count")) -
                      count(history, QStringLiteral("PRAGMA freelist_count")),
                  bound / count(history, QStringLiteral("PRAGMA page_size")));
    }
    const QList<qint64> ids = eventIds(history);
    EXPECT_GE(ids.size(), 2);
    EXPECT_EQ(ids.constLast(), 40);
    EXPECT_LE(QFileInfo(dir.filePath(QStringLiteral("small.sqlite"))).size(), 2 * bound);
}

TEST(ChangeHistory, TheFileIsTheOwnersAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    ChangeHistory history(path);
    ASSERT_TRUE(history.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
    for (const QString& file : QStringList{path, path + QStringLiteral("-wal")}) {
        struct stat status {};
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file.toStdString();
    }
    EXPECT_EQ(count(history, QStringLiteral("PRAGMA user_version")), ChangeHistory::kSchemaVersion);
    QSqlQuery mode(history.database());
    ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
    EXPECT_EQ(mode.value(0).toString(), QStringLiteral("wal"));
}

TEST(ChangeHistory, FilesThatCannotBeUsedAreKeptAsTheyAre) {
    struct Case {
        const char* name;
        QByteArray content; // what the file holds before
        bool keptAside;
        bool records;
        const char* problem;
    };
    QByteArray laterVersion;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("later.sqlite"));
        {
            ChangeHistory later(path);
            ASSERT_TRUE(later.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
            QSqlQuery(later.database()).exec(QStringLiteral("PRAGMA user_version = 9"));
            QSqlQuery(later.database()).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        laterVersion = readAll(path);
    }
    QByteArray halfDatabase;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("half.sqlite"));
        {
            ChangeHistory whole(path);
            for (int n = 1; n <= 20; ++n) {
                ASSERT_TRUE(whole.record(
                    change(QStringLiteral("http://127.0.0.1/a"), n, noise(5000, quint32(n)))));
            }
            QSqlQuery(whole.database()).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        halfDatabase = readAll(path);
        halfDatabase.truncate(4096);
        halfDatabase.append(QByteArray(40'000, '\xA5'));
    }
    const Case cases[] = {
        {"not a database", QByteArray("these are my notes, not a database\n").repeated(200), true,
         true, ""},
        {"corrupt pages", halfDatabase, true, true, ""},
        {"written by a later version", laterVersion, false, false, "later Orvedale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        ChangeHistory history(path);
        EXPECT_EQ(history.record(change(QStringLiteral("http://127.0.0.1/a"), 1)), c.records);
        EXPECT_TRUE(history.problem().contains(QLatin1String(c.problem)))
            << history.problem().toStdString();
        if (c.keptAside) {
            EXPECT_EQ(readAll(history.keptAside()), c.content);
            EXPECT_TRUE(history.keptAside().startsWith(path + QStringLiteral(".unreadable-")));
            EXPECT_EQ(eventIds(history).size(), 1);
        } else {
            EXPECT_TRUE(history.keptAside().isEmpty());
            EXPECT_EQ(readAll(path), c.content);
        }
    }
}

TEST(ChangeHistory, AFolderThatCannotBeWrittenStopsOnlyTheRecording) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("a file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ChangeHistory underFile(dir.filePath(QStringLiteral("a file/history.sqlite")));
    EXPECT_FALSE(underFile.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
    EXPECT_TRUE(underFile.problem().contains(QStringLiteral("a file")))
        << underFile.problem().toStdString();

    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into a read-only folder";
    }
    const QString folder = dir.filePath(QStringLiteral("read-only"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ChangeHistory history(folder + QStringLiteral("/history.sqlite"));
    EXPECT_FALSE(history.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
    EXPECT_FALSE(history.problem().isEmpty());
    // Once the folder can be written again, recording goes on.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(history.record(change(QStringLiteral("http://127.0.0.1/a"), 2)));
    EXPECT_TRUE(history.problem().isEmpty());
}

TEST(ChangeHistory, AFailureEpisodeEndsAtItsRecovery) {
    QTemporaryDir dir;
    ChangeHistory history(dir.filePath(QStringLiteral("history.sqlite")));
    const SiteOptions page = entry(QStringLiteral("http://127.0.0.1/a"));
    const QDateTime since = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    // A recovery with nothing to end changes nothing.
    ASSERT_TRUE(history.recordRecovery(page, since));
    ASSERT_TRUE(
        history.recordFailure({since, page, QStringLiteral("net::ERR_CONNECTION_REFUSED")}));
    std::optional<StoredRecord> stored = history.load(eventIds(history).constLast());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->kind, StoredRecord::Kind::Failure);
    EXPECT_EQ(stored->summary, QStringLiteral("Could not be read: net::ERR_CONNECTION_REFUSED"));
    EXPECT_EQ(stored->at, since);
    EXPECT_FALSE(stored->until);
    ASSERT_TRUE(history.recordRecovery(page, since.addSecs(3600)));
    stored = history.load(eventIds(history).constLast());
    EXPECT_EQ(stored->until, since.addSecs(3600));
}

TEST(ChangeHistory, KilledWhileRecordingItKeepsEveryCommittedChange) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    for (int round = 0; round < 3; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(HISTORY_WRITER), {path});
        ASSERT_TRUE(writer.waitForStarted());
        int committed = 0;
        // Killed after a different number of commits each round, mid-way through the next.
        while (committed < 5 + 7 * round && writer.waitForReadyRead(10'000)) {
            while (writer.canReadLine()) {
                committed = writer.readLine().trimmed().toInt();
            }
        }
        writer.kill();
        writer.waitForFinished();
        while (writer.canReadLine()) {
            committed = writer.readLine().trimmed().toInt();
        }
        ASSERT_GT(committed, 0) << writer.readAllStandardError().toStdString();

        ChangeHistory history(path);
        ASSERT_TRUE(history.open()) << history.problem().toStdString();
        EXPECT_TRUE(history.keptAside().isEmpty());
        QSqlQuery check(history.database());
        ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
        const QList<qint64> ids = eventIds(history);
        // The writer numbers its changes from 1 each round.
        EXPECT_GE(count(history, QStringLiteral("SELECT COUNT(*) FROM events WHERE summary = "
                                                "'change %1'")
                                     .arg(committed)),
                  1);
        const std::optional<StoredRecord> last = history.load(ids.constLast());
        ASSERT_TRUE(last && last->read);
        EXPECT_TRUE(last->read->startsWith(QStringLiteral("price list")));
    }
}
