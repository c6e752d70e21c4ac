/*
 * Exercises ChangeHistory against real SQLite files in temporary folders and judges it from three
 * sides: what its own calls return, what plain SQL on its connection finds, and what bytes and
 * rights lie on disk. Small builders make numbered records whose times, texts and summaries follow
 * from the number, so expected rows can be worked out by hand. Files in the version 1 form are
 * written over a separate connection, which has to be closed before a ChangeHistory opens the same
 * path. Many tests put a ChangeHistory in an inner scope for the same reason: closing it settles
 * the file before it is copied, damaged or opened again.
 */
#include "core/history/changehistory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

using namespace orvedale;

namespace {

// Leaves the options other than the address at their defaults, so two calls with one address
// describe the same entry and should share one row in the entries table.
SiteOptions entry(const QString& url) {
    SiteOptions options;
    options.url = url;
    return options;
}

// Successive numbers form a chain: the text remembered by change n is the text read by change n -
// 1. For n = 3 the time is 180 seconds past the base, the texts are "page2" and "page3" and the
// summary is "2 → 3". Tests that count rows in texts rely on this overlap.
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

// Ascending ids put the newest event last, which is why callers take constLast() for the record
// just made. The list is empty when the query fails, so a caller must know that a row exists
// before it does so.
QList<qint64> eventIds(ChangeHistory& history) {
    QSqlQuery query(history.database());
    query.exec(QStringLiteral("SELECT id FROM events ORDER BY id"));
    QList<qint64> ids;
    while (query.next()) {
        ids << query.value(0).toLongLong();
    }
    return ids;
}

// The same seed gives the same text, so runs are repeatable. A random letter out of 26 carries
// about 4.7 bits, so compression cannot take the text much below six tenths of its size, and tests
// that need a large file get one.
QString noise(int chars, quint32 seed) {
    QRandomGenerator random(seed);
    QString text;
    for (int i = 0; i < chars; ++i) {
        text += QChar(u'a' + random.bounded(26));
    }
    return text;
}

// A file that cannot be opened reads as empty, so a comparison with this result proves something
// only when the expected bytes are not empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The type and rights of what the path itself names; 0 when there is nothing.
mode_t ownMode(const QString& path) {
    struct stat status {};
    // lstat looks at a link itself, so replacing the link by a file would show as a different type
    // even if the target stayed the same.
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

// Every name under the folder, links not followed.
QStringList everyEntry(const QString& folder) {
    QStringList names;
    // QDir::System is needed for named pipes to be listed. The names are sorted below because a
    // folder is read in no fixed order, and two listings are compared for equality.
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        names << it.next();
    }
    names.sort();
    return names;
}

// A message handler is a plain function pointer, so the lambda installed as one cannot capture a
// local list. This static gives the handler and the test a common place, and the test has to clear
// it first.
QStringList& qtMessages() {
    static QStringList messages;
    return messages;
}

// A history file written with plain SQL, as an earlier Orvedale left it.
class PlainFile {
public:
    // The connection name is built from the object's address, which keeps it apart from other
    // connections while the object lives. A failed open is not reported here; it shows at the
    // first exec(), which adds a test failure.
    explicit PlainFile(const QString& path)
        : m_name(QStringLiteral("plain-%1").arg(quintptr(this))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~PlainFile() {
        // The false stops the lookup from opening the connection again. The handle is a temporary
        // that is gone at the end of this statement, as removeDatabase() needs no handle to be
        // left in use.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // The id of the row it added, or the first value it read; -1 when it fails.
    qint64 exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(sql);
        for (int i = 0; i < values.size(); ++i) {
            query.bindValue(i, values[i]);
        }
        if (!query.exec()) {
            ADD_FAILURE() << qPrintable(sql) << ": " << qPrintable(query.lastError().text());
            return -1;
        }
        return query.next() ? query.value(0).toLongLong() : query.lastInsertId().toLongLong();
    }
    // Writes the digest of the UTF-8 bytes, their length before compression, and the compressed
    // body. The digest column is UNIQUE, so adding the same text twice fails. The migration test
    // reads these rows back through ChangeHistory and expects a repeated text to add no row, so
    // the form here has to agree with what it looks for.
    qint64 text(const QString& text) {
        const QByteArray bytes = text.toUtf8();
        return exec(QStringLiteral("INSERT INTO texts(digest, bytes, body) VALUES (?, ?, ?)"),
                    {QCryptographicHash::hash(bytes, QCryptographicHash::Sha256), bytes.size(),
                     qCompress(bytes, 1)});
    }

private:
    QString m_name;
};

// Version 1 of the history's form, with each option in a column of its own.
const char* const kVersion1[] = {
    "PRAGMA auto_vacuum = INCREMENTAL",
    "PRAGMA journal_mode = WAL",
    "CREATE TABLE entries(id INTEGER PRIMARY KEY, url TEXT NOT NULL, simple_scan INTEGER NOT "
    "NULL, remove_space INTEGER NOT NULL, remove_returns INTEGER NOT NULL, any_change INTEGER "
    "NOT NULL, specific_text INTEGER NOT NULL, scan_text TEXT NOT NULL, if_found INTEGER NOT "
    "NULL, if_not_found INTEGER NOT NULL, selector TEXT NOT NULL, UNIQUE(url, simple_scan, "
    "remove_space, remove_returns, any_change, specific_text, scan_text, if_found, if_not_found, "
    "selector))",
    "CREATE TABLE texts(id INTEGER PRIMARY KEY, digest BLOB NOT NULL UNIQUE, bytes INTEGER NOT "
    "NULL, body BLOB NOT NULL)",
    "CREATE TABLE events(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, at INTEGER NOT NULL, "
    "until INTEGER, entry INTEGER NOT NULL REFERENCES entries(id), summary TEXT NOT NULL, added "
    "TEXT NOT NULL, removed TEXT NOT NULL, before_text INTEGER REFERENCES texts(id), after_text "
    "INTEGER REFERENCES texts(id))",
    "CREATE INDEX events_by_entry ON events(entry, id)",
    "CREATE INDEX events_by_time ON events(at, id)",
    "CREATE INDEX events_by_before ON events(before_text)",
    "CREATE INDEX events_by_after ON events(after_text)",
    "PRAGMA user_version = 1",
};

// A null address stays NULL; the texts are never null there.
qint64 addVersion1Entry(PlainFile& file, const SiteOptions& o) {
    // A null QString would be bound as NULL and refused by the NOT NULL columns for the scan text
    // and the selector. The address is bound as it is, so that a test can store an entry without
    // one.
    const auto text = [](const QString& value) {
        return value.isNull() ? QStringLiteral("") : value;
    };
    return file.exec(QStringLiteral("INSERT INTO entries(url, simple_scan, remove_space, "
                                    "remove_returns, any_change, specific_text, scan_text, "
                                    "if_found, if_not_found, selector) VALUES (?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?)"),
                     {o.url, int(o.simpleScan), int(o.removeSpace), int(o.removeCarriageReturns),
                      int(o.notifyAnyChange), int(o.notifySpecificText), text(o.scanText),
                      int(o.notifyIfFound), int(o.notifyIfNotFound), text(o.selector)});
}

// Compares field by field, so a failure names the option that was lost. An option added to
// SiteOptions goes unchecked until it has a line here. A null and an empty QString compare equal,
// so the empty texts written for version 1 match unset options.
void expectSameOptions(const SiteOptions& actual, const SiteOptions& expected) {
    EXPECT_EQ(actual.url, expected.url);
    EXPECT_EQ(actual.simpleScan, expected.simpleScan);
    EXPECT_EQ(actual.removeSpace, expected.removeSpace);
    EXPECT_EQ(actual.removeCarriageReturns, expected.removeCarriageReturns);
    EXPECT_EQ(actual.notifyAnyChange, expected.notifyAnyChange);
    EXPECT_EQ(actual.notifySpecificText, expected.notifySpecificText);
    EXPECT_EQ(actual.scanText, expected.scanText);
    EXPECT_EQ(actual.notifyIfFound, expected.notifyIfFound);
    EXPECT_EQ(actual.notifyIfNotFound, expected.notifyIfNotFound);
    EXPECT_EQ(actual.selector, expected.selector);
}

} // namespace

TEST(ChangeHistory, KeepsWhatTheAlertKnewAndEachTextOnce) {
    QTemporaryDir dir;
    // The folder "h" does not exist yet, so this also checks that the history makes the folder it
    // needs.
    ChangeHistory history(dir.filePath(QStringLiteral("h/history.sqlite")));
    ChangeRecord first = change(QStringLiteral("http://127.0.0.1/a"), 1);
    first.entry.notifySpecificText = true;
    first.entry.notifyAnyChange = false;
    first.entry.scanText = QStringLiteral("Sold out");
    first.entry.notifyIfFound = false;
    first.entry.notifyIfNotFound = true;
    first.entry.selector = QStringLiteral("#stock");
    first.entry.simpleScan = true;
    // Without a remembered text the record must load with an empty optional, not with an empty
    // string.
    first.remembered.reset();
    first.read = QStringLiteral("In stock: £12 ☃\r\nline two");
    first.added = QStringLiteral("£12");
    ASSERT_TRUE(history.record(first)) << history.problem().toStdString();
    ChangeRecord second = change(QStringLiteral("http://127.0.0.1/a"), 2);
    second.entry = first.entry;
    second.remembered = first.read;
    ASSERT_TRUE(history.record(second));

    // The two records name three texts in all, but the second remembers what the first read. That
    // leaves two distinct texts, and one entry, because both records carry the same options.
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
    // The options set above were moved to explicit values, with notifyAnyChange and notifyIfFound
    // off and their counterparts on, so columns swapped between writing and reading would show
    // here.
    EXPECT_TRUE(options.simpleScan && options.notifySpecificText && options.notifyIfNotFound);
    EXPECT_FALSE(options.notifyAnyChange || options.notifyIfFound || options.removeSpace);
    EXPECT_EQ(options.scanText, first.entry.scanText);
    EXPECT_EQ(options.selector, first.entry.selector);
    EXPECT_EQ(history.load(ids[1])->remembered, first.read);
    // An id past the newest belongs to no event, and load() answers with an empty optional.
    EXPECT_FALSE(history.load(ids[1] + 1));
}

TEST(ChangeHistory, TheOldestGoFirstPastEachBound) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    {
        // The first limit is the number of changes kept for an entry, the second the size of the
        // database in bytes. The size here is far too large to be reached, so the count alone
        // decides what goes.
        ChangeHistory history(path, {3, 256LL * 1024 * 1024});
        for (int n = 1; n <= 5; ++n) {
            ASSERT_TRUE(history.record(change(QStringLiteral("http://127.0.0.1/a"), n)));
        }
        // A second address has a count of its own: this record must not push out changes of the
        // first.
        ASSERT_TRUE(history.record(change(QStringLiteral("http://127.0.0.1/b"), 1)));
        // The first entry written to an empty table gets id 1. Of its five changes, numbers 3, 4
        // and 5 remain.
        EXPECT_EQ(count(history, QStringLiteral("SELECT COUNT(*) FROM events WHERE entry = 1")), 3);
        // The record built here only lends its time. The oldest change left must be number 3, 180
        // seconds past the base, which shows that the oldest were dropped and not the newest.
        EXPECT_EQ(count(history, QStringLiteral("SELECT MIN(at) FROM events WHERE entry = 1")),
                  change({}, 3).at.toMSecsSinceEpoch());
        // Texts of the changes gone go with them: page2..page5 of a, page0 and page1 of b.
        EXPECT_EQ(count(history, QStringLiteral("SELECT COUNT(*) FROM texts")), 6);
    }
    // This is 409,600 bytes, or 100 pages if a page has 4096 bytes. The count limit of 200 is not
    // reached by 40 changes, so the size alone decides here.
    const qint64 bound = 400 * 1024;
    ChangeHistory history(dir.filePath(QStringLiteral("small.sqlite")), {200, bound});
    for (int n = 1; n <= 40; ++n) {
        // Text that does not compress: 60 KB a change.
        ASSERT_TRUE(history.record(
            change(QStringLiteral("http://127.0.0.1/c"), n, noise(60'000, quint32(n)))));
        // Pages on the free list are taken off because rows that were deleted leave them in the
        // file for later use. Checking after each record shows that the bound holds throughout and
        // not just at the end.
        EXPECT_LE(count(history, QStringLiteral("PRAGMA page_count")) -
                      count(history, QStringLiteral("PRAGMA freelist_count")),
                  bound / count(history, QStringLiteral("PRAGMA page_size")));
    }
    const QList<qint64> ids = eventIds(history);
    // Dropping the oldest must stop as soon as the size fits: a history emptied down to the newest
    // change would meet the bound too.
    EXPECT_GE(ids.size(), 2);
    // Ids count up from 1, so 40 is the change recorded last.
    EXPECT_EQ(ids.constLast(), 40);
    // The file may be larger than the pages in use, since free pages still take room in it. Twice
    // the bound, 819,200 bytes, is the most the test allows.
    EXPECT_LE(QFileInfo(dir.filePath(QStringLiteral("small.sqlite"))).size(), 2 * bound);
}

TEST(ChangeHistory, TheFileIsTheOwnersAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    ChangeHistory history(path);
    ASSERT_TRUE(history.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
    // The write-ahead log holds recent records before they reach the main file, so its rights
    // matter as much. It exists while the connection is open, so the history has to stay alive
    // during this loop.
    for (const QString& file : QStringList{path, path + QStringLiteral("-wal")}) {
        struct stat status {};
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file.toStdString();
    }
    EXPECT_EQ(count(history, QStringLiteral("PRAGMA user_version")), ChangeHistory::kSchemaVersion);
    // The journal mode is a word, which count() would turn into 0, so it is read with a query of
    // its own.
    QSqlQuery mode(history.database());
    ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
    EXPECT_EQ(mode.value(0).toString(), QStringLiteral("wal"));

    // A file that was there before is used with the rights it has.
    const QString shared = dir.filePath(QStringLiteral("shared.sqlite"));
    // An empty file is a valid start for SQLite, which treats it as a new database. The rights are
    // set explicitly so that the umask of the test run has no say in them.
    QFile file(shared);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QFileDevice::Permissions rights =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(file.setPermissions(rights));
    file.close();
    ChangeHistory sharedHistory(shared);
    ASSERT_TRUE(sharedHistory.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
    // 0640 is what was set above. Unlike a file the history creates itself, this one keeps its
    // group's right to read.
    EXPECT_EQ(ownMode(shared) & 0777, 0640u);
}

// In each case record() must fail with a message that names what stands at the path, and the
// folder must look the same afterwards, with the same names, types and rights.
TEST(ChangeHistory, AnythingButARegularFileIsRefusedAndLeftAsItIs) {
    const auto folder = [](const QString& path) { return QDir().mkdir(path); };
    const auto fifo = [](const QString& path) {
        return mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    };
    const auto file = [](const QString& path) {
        // Opening for writing creates the file, and it closes empty when the object goes out of
        // scope.
        QFile made(path);
        return made.open(QIODevice::WriteOnly);
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        bool linked; // history.sqlite is a link to what was made
        // The word expected in the problem text. For a link it describes the link and not the
        // target, so a link to a regular file is refused as well.
        const char* kind;
    } cases[] = {
        {"a folder", folder, false, "a folder"},
        {"a named pipe", fifo, false, "a named pipe"},
        {"a link to a named pipe", fifo, true, "a symbolic link"},
        {"a link to a regular file", file, true, "a symbolic link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
        // Without a link the thing is made at the history's own path, and target and path are the
        // same.
        const QString target = c.linked ? dir.filePath(QStringLiteral("elsewhere/target")) : path;
        ASSERT_TRUE(c.make(target));
        if (c.linked) {
            ASSERT_TRUE(QFile::link(target, path));
        }
        // Taken before the history sees the path. The mode includes the type, so a pipe or folder
        // replaced by a file would be noticed, and so would a change of rights alone.
        const mode_t pathMode = ownMode(path);
        const mode_t targetMode = ownMode(target);
        const QStringList entries = everyEntry(dir.path());

        ChangeHistory history(path);
        // Opening a pipe for reading in the usual blocking way waits for a writer, so a history
        // that opened it before looking at its type could hang this test instead of failing it.
        EXPECT_FALSE(history.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
        EXPECT_TRUE(history.problem().contains(
            QStringLiteral("cannot be opened: it is %1, not a regular file; it is left as it is")
                .arg(QLatin1String(c.kind))))
            << history.problem().toStdString();
        EXPECT_FALSE(history.database().isValid());
        EXPECT_EQ(ownMode(path), pathMode);
        EXPECT_EQ(ownMode(target), targetMode);
        // The listing covers "elsewhere" too, so neither a journal beside the link's target nor a
        // file set aside may have appeared.
        EXPECT_EQ(everyEntry(dir.path()), entries);
    }
}

// Two outcomes are told apart. Content that cannot be read as a database is moved aside byte for
// byte and a new file takes the record, while a file with a higher version number stays in place
// and the record fails.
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
            // The file is first written by ChangeHistory itself and then given a higher version
            // number, so the number is all that sets it apart from a usable one.
            QSqlQuery(later.database()).exec(QStringLiteral("PRAGMA user_version = 9"));
            // Leaving write-ahead mode brings the contents back into the one file, so that
            // readAll() below gets the whole database without its log.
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
        // The first 4096 bytes hold the SQLite header, so the file still passes for a database at
        // first sight. What follows is filler that does not form valid pages.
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
        // Closing writes out what is still buffered, so the history meets the complete content.
        file.close();
        ChangeHistory history(path);
        EXPECT_EQ(history.record(change(QStringLiteral("http://127.0.0.1/a"), 1)), c.records);
        EXPECT_TRUE(history.problem().contains(QLatin1String(c.problem)))
            << history.problem().toStdString();
        if (c.keptAside) {
            // Keeping the file aside must not change a byte of it.
            EXPECT_EQ(readAll(history.keptAside()), c.content);
            EXPECT_TRUE(history.keptAside().startsWith(path + QStringLiteral(".unreadable-")));
            // The new file starts empty and holds just the record that was being made.
            EXPECT_EQ(eventIds(history).size(), 1);
        } else {
            EXPECT_TRUE(history.keptAside().isEmpty());
            // Equal bytes mean that opening did not even switch the journal mode, as that would be
            // written into the file's header.
            EXPECT_EQ(readAll(path), c.content);
        }
    }
}

// Here the damage lies where opening does not look, so it comes to light in the middle of
// record(). The call must then move the file aside, begin a new one and store the same record
// there, and still return true.
TEST(ChangeHistory, TheChangeThatFindsDamagedPagesIsRecordedInANewFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    {
        ChangeHistory whole(path);
        for (int n = 1; n <= 20; ++n) {
            ASSERT_TRUE(whole.record(
                change(QStringLiteral("http://127.0.0.1/a"), n, noise(5000, quint32(n)))));
        }
        // Brings the log back into the main file, so that the bytes overwritten further down are
        // the ones that count.
        QSqlQuery(whole.database()).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    qint64 page = 0;
    qint64 pages = 0;
    qint64 pageSize = 0;
    {
        // The scope closes this connection before the file is overwritten by hand.
        PlainFile plain(path);
        // The root page is where SQLite begins its way into the events table, so adding an event
        // cannot get past the damage put there.
        page =
            plain.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'events'"));
        pages = plain.exec(QStringLiteral("PRAGMA page_count"));
        pageSize = plain.exec(QStringLiteral("PRAGMA page_size"));
    }
    // The first page (the one opening reads) is whole; the events' page, further in, is not.
    ASSERT_GT(page, 1);
    ASSERT_LT(page, pages);
    QFile file(path);
    // WriteOnly alone would cut the file to nothing. ReadWrite keeps the other pages.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1: page 4 of 4096 bytes each starts at byte 12,288.
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    file.write(QByteArray(int(pageSize), '\xA5'));
    file.close();

    ChangeHistory history(path);
    // Opening has to succeed, or the test would take the path of a file that is unreadable from
    // the start.
    ASSERT_TRUE(history.open()) << history.problem().toStdString();
    const QByteArray damaged = readAll(path); // as opening left it, in write-ahead mode
    qtMessages().clear();
    // The program's own note of the file kept aside is no warning of Qt's.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& message) {
            if (qstrcmp(context.category, "orvedale") != 0) {
                qtMessages() << message;
            }
        });
    const ChangeRecord finder = change(QStringLiteral("http://127.0.0.1/b"), 21);
    const bool recorded = history.record(finder);
    // The former handler goes back before the first check, and nothing in between can leave the
    // test early, so later tests do not run with this one installed.
    qInstallMessageHandler(previous);

    EXPECT_TRUE(recorded) << history.problem().toStdString();
    EXPECT_TRUE(history.problem().isEmpty());
    EXPECT_EQ(qtMessages(), QStringList());
    EXPECT_TRUE(history.keptAside().startsWith(path + QStringLiteral(".unreadable-")));
    // The failed attempt must not have altered the damaged file before it was set aside.
    EXPECT_EQ(readAll(history.keptAside()), damaged);
    const QList<qint64> ids = eventIds(history);
    // The 20 earlier changes stay in the file kept aside. The new one holds the finder and nothing
    // else.
    ASSERT_EQ(ids.size(), 1);
    const std::optional<StoredRecord> stored = history.load(ids[0]);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->entry.url, finder.entry.url);
    EXPECT_EQ(stored->read, finder.read);
    EXPECT_EQ(stored->summary, finder.summary);
}

TEST(ChangeHistory, AFolderThatCannotBeWrittenStopsOnlyTheRecording) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("a file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path needs a folder where a regular file stands, so it cannot be made, whoever runs the
    // test. That is why this half comes before the check for root.
    ChangeHistory underFile(dir.filePath(QStringLiteral("a file/history.sqlite")));
    EXPECT_FALSE(underFile.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
    EXPECT_TRUE(underFile.problem().contains(QStringLiteral("a file")))
        << underFile.problem().toStdString();

    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into a read-only folder";
    }
    const QString folder = dir.filePath(QStringLiteral("read-only"));
    QDir().mkpath(folder);
    // Reading and searching the folder is allowed but creating a file in it is not, so the failure
    // comes from making the database.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ChangeHistory history(folder + QStringLiteral("/history.sqlite"));
    EXPECT_FALSE(history.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
    EXPECT_FALSE(history.problem().isEmpty());
    // Once the folder can be written again, recording goes on.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // This is the same object that failed before. A failed opening must not be held against later
    // records: the next one tries again, and its success clears the problem text.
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
    // The reason is passed bare. The words "Could not be read: " in the stored summary are put
    // before it by the history.
    ASSERT_TRUE(
        history.recordFailure({since, page, QStringLiteral("net::ERR_CONNECTION_REFUSED")}));
    std::optional<StoredRecord> stored = history.load(eventIds(history).constLast());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->kind, StoredRecord::Kind::Failure);
    EXPECT_EQ(stored->summary, QStringLiteral("Could not be read: net::ERR_CONNECTION_REFUSED"));
    EXPECT_EQ(stored->at, since);
    // An empty end time marks an episode that is still going on.
    EXPECT_FALSE(stored->until);
    // The recovery fills in the end of the failure's own row, one hour after its start, so the
    // newest event is still the failure when it is loaded again.
    ASSERT_TRUE(history.recordRecovery(page, since.addSecs(3600)));
    stored = history.load(eventIds(history).constLast());
    EXPECT_EQ(stored->until, since.addSecs(3600));
}

// With a bound of three, three changes and a marker make four rows, so the change "0 → 1" has to
// go. What is left, newest first, is the marker, "2 → 3" and "1 → 2".
TEST(ChangeHistory, OptionsChangedIsAMarkerRowThatCountsTowardsTheBound) {
    QTemporaryDir dir;
    ChangeHistory history(dir.filePath(QStringLiteral("history.sqlite")), {3, 256LL * 1024 * 1024});
    const QString url = QStringLiteral("http://127.0.0.1/a");
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(history.record(change(url, n)));
    }
    const QDateTime at = change(url, 4).at;
    ASSERT_TRUE(history.recordOptionsChanged(entry(url), at));

    const std::optional<StoredRecord> stored = history.load(eventIds(history).constLast());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->kind, StoredRecord::Kind::OptionsChanged);
    EXPECT_EQ(stored->summary, QStringLiteral("Options changed"));
    EXPECT_EQ(stored->at, at);
    EXPECT_EQ(stored->entry.url, url);
    // A marker has no texts, and both must load as absent.
    EXPECT_FALSE(stored->read);
    EXPECT_FALSE(stored->remembered);
    const std::optional<QVector<HistoryRow>> rows = history.rows();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3); // the oldest change made room for the marker
    EXPECT_EQ(rows->first().kind, StoredRecord::Kind::OptionsChanged);
    EXPECT_EQ(shownSummary(rows->first()), QStringLiteral("Options changed"));
    EXPECT_EQ(rows->last().summary, QStringLiteral("1 → 2"));
    // The search text is in small letters and the stored summary starts with a capital, so this
    // also shows that the search does not depend on case.
    EXPECT_EQ(history.rows(QStringLiteral("options"))->size(), 1);
}

// The bound of three holds for alerts and quiet changes separately. Two alerts and eight quiet
// changes leave both alerts and quiet changes 8, 9 and 10, which makes five rows.
TEST(ChangeHistory, ChangesThatDidNotAlertHaveABoundOfTheirOwnAndAFilter) {
    QTemporaryDir dir;
    ChangeHistory history(dir.filePath(QStringLiteral("history.sqlite")), {3, 256LL * 1024 * 1024});
    const QString url = QStringLiteral("http://127.0.0.1/a");
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(history.record(change(url, n)));
    }
    // A clock line that changes at every read must not push the alerts out.
    for (int n = 3; n <= 10; ++n) {
        ChangeRecord quiet = change(url, n);
        // A reason given here is what makes record() store the change as NotAlerted.
        quiet.notAlerted = QStringLiteral("ignored lines only");
        quiet.summary = QStringLiteral("Not alerted, ignored lines only");
        ASSERT_TRUE(history.record(quiet));
    }
    const std::optional<QVector<HistoryRow>> all = history.rows();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 5);
    EXPECT_EQ(all->first().kind, StoredRecord::Kind::NotAlerted);
    // Rows come newest first, so index 2 is the oldest quiet change left, and the two alerts
    // follow it.
    EXPECT_EQ(all->at(2).summary, QStringLiteral("Not alerted, ignored lines only"));
    // The true leaves out the changes that did not alert.
    const std::optional<QVector<HistoryRow>> alerts = history.rows({}, -1, true);
    ASSERT_TRUE(alerts);
    ASSERT_EQ(alerts->size(), 2);
    EXPECT_EQ(alerts->first().summary, QStringLiteral("1 → 2"));
    // The search and the filter work together: the word occurs in three quiet changes, and they
    // are found only while the filter is off.
    EXPECT_EQ(history.rows(QStringLiteral("ignored"), -1, true)->size(), 0);
    EXPECT_EQ(history.rows(QStringLiteral("ignored"), -1, false)->size(), 3);
    EXPECT_EQ(history.load(eventIds(history).constLast())->kind, StoredRecord::Kind::NotAlerted);
}

TEST(ChangeHistory, AKindOfALaterVersionReadsAsAChange) {
    QTemporaryDir dir;
    ChangeHistory history(dir.filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(history.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
    // The one row gets a kind this code has no name for. Both load() and rows() must fall back to
    // Change instead of failing or passing the number on.
    QSqlQuery(history.database()).exec(QStringLiteral("UPDATE events SET kind = 9"));
    const std::optional<StoredRecord> stored = history.load(eventIds(history).constLast());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->kind, StoredRecord::Kind::Change);
    EXPECT_EQ(history.rows()->first().kind, StoredRecord::Kind::Change);
}

// The numbers are part of the file format, so giving a kind another number would change the
// meaning of records already stored. A kind added later needs a new number.
TEST(ChangeHistory, EachKindIsStoredAsTheNumberEarlierVersionsRead) {
    QTemporaryDir dir;
    ChangeHistory history(dir.filePath(QStringLiteral("history.sqlite")));
    const QString url = QStringLiteral("http://127.0.0.1/a");
    const QDateTime at = change(url, 1).at;
    ASSERT_TRUE(history.record(change(url, 1)));
    ASSERT_TRUE(history.recordFailure({at, entry(url), QStringLiteral("refused")}));
    ASSERT_TRUE(history.recordOptionsChanged(entry(url), at));
    ChangeRecord quiet = change(url, 2);
    quiet.notAlerted = QStringLiteral("ignored lines only");
    ASSERT_TRUE(history.record(quiet));
    ASSERT_TRUE(history.recordNotDelivered(entry(url), at, QStringLiteral("ntfy: HTTP 503")));
    // Three other events of the same entry lie between the failure and its recovery, which must
    // still find the failure's row.
    ASSERT_TRUE(history.recordRecovery(entry(url), at.addSecs(60)));

    QSqlQuery query(history.database());
    ASSERT_TRUE(
        query.exec(QStringLiteral("SELECT kind, until IS NOT NULL FROM events ORDER BY id")));
    QList<std::pair<int, bool>> stored;
    while (query.next()) {
        stored.append({query.value(0).toInt(), query.value(1).toBool()});
    }
    // Six calls give five rows, as the recovery sets the end time in the second row instead of
    // adding one. The kinds in order are Change, Failure, OptionsChanged, NotAlerted and
    // NotDelivered.
    const QList<std::pair<int, bool>> expected = {
        {0, false}, {1, true}, {2, false}, {3, false}, {4, false}};
    EXPECT_EQ(stored, expected);
    // Of the five rows the filter drops just the quiet change. Failures, markers and delivery
    // notes stay.
    EXPECT_EQ(history.rows({}, -1, true)->size(), 4);
}

// The three rounds share one file, so the second and third writers start from whatever the kill
// before them left.
TEST(ChangeHistory, KilledWhileRecordingItKeepsEveryCommittedChange) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    for (int round = 0; round < 3; ++round) {
        QProcess writer;
        // HISTORY_WRITER is a string literal that the build has to define: the path of the program
        // to run. The test takes each line it prints as the number of a change already committed.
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
        // Lines still in the pipe when the writer was killed count as well, because those changes
        // were reported as committed.
        while (writer.canReadLine()) {
            committed = writer.readLine().trimmed().toInt();
        }
        ASSERT_GT(committed, 0) << writer.readAllStandardError().toStdString();

        ChangeHistory history(path);
        ASSERT_TRUE(history.open()) << history.problem().toStdString();
        // SQLite must recover from its log on the same file. Setting the file aside and starting
        // afresh would open without error too, but lose the changes.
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
        // The newest event may be one that was committed just before the kill and not yet
        // reported, so its text is checked only for how it starts, and its number is not compared.
        const std::optional<StoredRecord> last = history.load(ids.constLast());
        ASSERT_TRUE(last && last->read);
        EXPECT_TRUE(last->read->startsWith(QStringLiteral("price list")));
    }
}

// Builds a version 1 file with seven entries, chosen so that they differ in one small thing or are
// awkward to write as text, with one change and one failure each. After opening, all of them must
// be there with their options intact, and new records must continue the old entries.
TEST(ChangeHistory, AVersionOneFileIsMigratedWithEveryRecord) {
    struct Case {
        const char* name;
        SiteOptions options;
    };
    SiteOptions turned;
    turned.url = QStringLiteral("http://127.0.0.1/a");
    turned.simpleScan = turned.removeSpace = turned.removeCarriageReturns = true;
    turned.notifyAnyChange = false;
    turned.notifySpecificText = true;
    turned.scanText = QStringLiteral("Sold out");
    turned.notifyIfFound = false;
    turned.notifyIfNotFound = true;
    turned.selector = QStringLiteral("#stock");
    // Differs from the first case in removeSpace alone. The migration must not take the two for
    // one entry.
    SiteOptions oneApart = entry(QStringLiteral("http://127.0.0.1/a"));
    oneApart.removeSpace = true;
    // In the site-entry text these two read alike: "…\tA\tFalse\tTrue\tFalse".
    SiteOptions tabInText = entry(QStringLiteral("http://127.0.0.1/b"));
    tabInText.notifyAnyChange = false;
    tabInText.notifySpecificText = true;
    tabInText.scanText = QStringLiteral("A\tFalse");
    // Joined by TABs, the text "A", False, True and the selector "False" read the same as the text
    // "A\tFalse", True and False. A key made by joining fields without escaping would merge the
    // two entries.
    SiteOptions fieldsShifted = tabInText;
    fieldsShifted.scanText = QStringLiteral("A");
    fieldsShifted.notifyIfFound = false;
    fieldsShifted.notifyIfNotFound = true;
    fieldsShifted.selector = QStringLiteral("False");
    // The blank at the end belongs to the address. An entry without it follows, so trimming would
    // make the two collide.
    SiteOptions blanks = entry(QStringLiteral("http://127.0.0.1/c "));
    blanks.scanText = QStringLiteral("  £12 ☃\n\"x\" \\ ");
    blanks.selector = QStringLiteral("a[title=\"x\"]");
    SiteOptions blanksTrimmed = blanks;
    blanksTrimmed.url = QStringLiteral("http://127.0.0.1/c");
    const Case cases[] = {
        {"as added", entry(QStringLiteral("http://127.0.0.1/a"))},
        {"every option the other way", turned},
        {"the same address, one option apart", oneApart},
        {"a TAB in the scan text", tabInText},
        {"the fields that TAB would seem to shift", fieldsShifted},
        {"blanks, a line break, quotes and a backslash", blanks},
        {"the same without the address's blank", blanksTrimmed},
    };
    const int n = int(std::size(cases));
    const QDateTime since = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    const auto changeAt = [&](int i) { return since.addSecs(i * 60); };
    const auto failureAt = [&](int i) { return since.addSecs(3600 + i * 60); };
    // Every other spell of failures has ended.
    const auto until = [&](int i) {
        // For i = 0 the failure starts 3600 seconds past the base and ends at 3630. For an odd i
        // there is no end, which leaves an open episode for recordRecovery() to close later.
        return i % 2 ? std::optional<QDateTime>() : failureAt(i).addSecs(30);
    };
    // Number and state make each text distinct, as the UNIQUE digest requires.
    const auto page = [](int i, const char* state) {
        return QStringLiteral("page %1 %2").arg(i).arg(QLatin1String(state));
    };

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    QList<qint64> entryIds;
    {
        PlainFile file(path);
        for (const char* statement : kVersion1) {
            file.exec(QLatin1String(statement));
        }
        for (int i = 0; i < n; ++i) {
            entryIds << addVersion1Entry(file, cases[i].options);
            const qint64 before = file.text(page(i, "before"));
            const qint64 after = file.text(page(i, "after"));
            file.exec(QStringLiteral("INSERT INTO events(kind, at, entry, summary, added, removed, "
                                     "before_text, after_text) VALUES (0, ?, ?, ?, 'new', 'old', "
                                     "?, ?)"),
                      {changeAt(i).toMSecsSinceEpoch(), entryIds[i],
                       QStringLiteral("change %1").arg(i), before, after});
            file.exec(QStringLiteral("INSERT INTO events(kind, at, until, entry, summary, added, "
                                     "removed) VALUES (1, ?, ?, ?, ?, '', '')"),
                      {failureAt(i).toMSecsSinceEpoch(),
                       until(i) ? QVariant(until(i)->toMSecsSinceEpoch())
                                : QVariant(QMetaType::fromType<qint64>()),
                       entryIds[i], QStringLiteral("Could not be read: refused %1").arg(i)});
        }
        ASSERT_EQ(file.exec(QStringLiteral("SELECT COUNT(*) FROM entries")), n);
    }

    // A bound of three per entry: the two records each entry had, and one more.
    ChangeHistory history(path, {3, 256LL * 1024 * 1024});
    // Opening alone has to do the migration. No record has been made yet when the counts below are
    // taken.
    ASSERT_TRUE(history.open()) << history.problem().toStdString();
    EXPECT_EQ(count(history, QStringLiteral("PRAGMA user_version")), ChangeHistory::kSchemaVersion);
    EXPECT_EQ(count(history, QStringLiteral("SELECT COUNT(*) FROM entries")), n);
    EXPECT_EQ(count(history, QStringLiteral("SELECT COUNT(*) FROM texts")), 2 * n);
    const QList<qint64> ids = eventIds(history);
    ASSERT_EQ(ids.size(), 2 * n);
    // Two of the entries have this address, the one with the TAB and its shifted twin, and each
    // has a change and a failure, hence four rows.
    const std::optional<QVector<HistoryRow>> rows = history.rows(QStringLiteral("127.0.0.1/b"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 4);

    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].name);
        const SiteOptions& options = cases[i].options;
        // The events were inserted in pairs, so in ascending order the change of entry i is at 2i
        // and its failure at 2i + 1.
        const std::optional<StoredRecord> change = history.load(ids[2 * i]);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->kind, StoredRecord::Kind::Change);
        EXPECT_EQ(change->at, changeAt(i));
        EXPECT_EQ(change->summary, QStringLiteral("change %1").arg(i));
        EXPECT_EQ(change->remembered, page(i, "before"));
        EXPECT_EQ(change->read, page(i, "after"));
        expectSameOptions(change->entry, options);
        const std::optional<StoredRecord> failure = history.load(ids[2 * i + 1]);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, StoredRecord::Kind::Failure);
        EXPECT_EQ(failure->at, failureAt(i));
        EXPECT_EQ(failure->until, until(i));
        expectSameOptions(failure->entry, options);

        // Records made now find the entry's row, and the text it last read.
        ChangeRecord next;
        next.at = changeAt(i).addDays(1);
        next.entry = options;
        next.remembered = page(i, "after");
        next.read = page(i, "later");
        next.summary = QStringLiteral("next %1").arg(i);
        ASSERT_TRUE(history.record(next)) << history.problem().toStdString();
        // The newest event must point to the id the entry had in the version 1 file, and not to a
        // second row for the same options.
        EXPECT_EQ(count(history, QStringLiteral("SELECT entry FROM events ORDER BY id DESC")),
                  entryIds[i]);
        // "after" is found again and "later" is new, so for i = 0 there are 14 + 1 = 15 texts. The
        // second record of each round adds "latest" and lets "before" go with the old change, so a
        // round adds one text in the end.
        EXPECT_EQ(count(history, QStringLiteral("SELECT COUNT(*) FROM texts")), 2 * n + i + 1);
        // The third record just fits the bound of three, so the old change is still there.
        EXPECT_TRUE(history.load(ids[2 * i]));
        const QDateTime back = failureAt(i).addDays(1);
        ASSERT_TRUE(history.recordRecovery(options, back));
        // An episode that had already ended keeps its end. One left open gets the time of this
        // recovery.
        EXPECT_EQ(history.load(ids[2 * i + 1])->until, until(i) ? until(i) : back);
        next.at = next.at.addSecs(60);
        next.remembered = next.read;
        next.read = page(i, "latest");
        ASSERT_TRUE(history.record(next));
        // The fourth record of the entry exceeds the bound, and the migrated change is the oldest
        // and goes first. Its failure and the two new changes remain.
        EXPECT_FALSE(history.load(ids[2 * i]));
        EXPECT_EQ(
            count(history,
                  QStringLiteral("SELECT COUNT(*) FROM events WHERE entry = %1").arg(entryIds[i])),
            3);
    }
    EXPECT_EQ(count(history, QStringLiteral("SELECT COUNT(*) FROM entries")), n);
}

TEST(ChangeHistory, AMigrationThatFailsLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    {
        PlainFile file(path);
        for (const char* statement : kVersion1) {
            // Only the statement for entries contains these words; the others pass unchanged.
            // Without NOT NULL the file can take the row that later makes the migration fail.
            file.exec(QString::fromLatin1(statement).replace(QStringLiteral("url TEXT NOT NULL"),
                                                             QStringLiteral("url TEXT")));
        }
        // An entry without an address, which no Orvedale wrote, stops the step midway: after
        // its new table and the entry before it.
        addVersion1Entry(file, entry(QStringLiteral("http://127.0.0.1/a")));
        addVersion1Entry(file, entry(QString()));
    }
    {
        ChangeHistory history(path);
        EXPECT_FALSE(history.record(change(QStringLiteral("http://127.0.0.1/a"), 1)));
        EXPECT_TRUE(history.problem().contains(QStringLiteral("cannot be opened")))
            << history.problem().toStdString();
        // The file is readable and just could not be brought up to date, so it must stay at its
        // path and not be set aside as a damaged one.
        EXPECT_TRUE(history.keptAside().isEmpty());
    }
    // Looks at the file through a separate connection once the history has closed. The old version
    // number, the missing new table and both entries show together that the step was rolled back
    // as a whole.
    PlainFile file(path);
    EXPECT_EQ(file.exec(QStringLiteral("PRAGMA user_version")), 1);
    EXPECT_EQ(file.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                       "'entries_v2'")),
              0);
    EXPECT_EQ(file.exec(QStringLiteral("SELECT COUNT(*) FROM entries")), 2);
}

// The note has the same time as its alert, so the order cannot come from the time alone: the one
// recorded later is listed first.
TEST(ChangeHistory, AFailedDeliveryIsANoteBesideItsAlertAmongTheAlerts) {
    QTemporaryDir dir;
    ChangeHistory history(dir.filePath(QStringLiteral("history.sqlite")));
    const QString url = QStringLiteral("http://127.0.0.1/a");
    ASSERT_TRUE(history.record(change(url, 1)));
    const QDateTime at = change(url, 1).at;
    ASSERT_TRUE(history.recordNotDelivered(entry(url), at, QStringLiteral("ntfy: HTTP 503")));

    // The filter for alerts is on, and the note must pass it along with the change it belongs to.
    const std::optional<QVector<HistoryRow>> rows = history.rows({}, -1, true);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->first().kind, StoredRecord::Kind::NotDelivered);
    EXPECT_EQ(shownSummary(rows->first()), QStringLiteral("ntfy: HTTP 503"));
    EXPECT_EQ(rows->first().at, at);
    EXPECT_EQ(history.load(rows->first().id)->kind, StoredRecord::Kind::NotDelivered);
}
