#include "core/history/changehistory.h"

#include "core/datetimetext.h"
#include "core/history/entryoptions.h"
#include "core/history/historyschema.h"
#include "core/logging.h"
#include "core/wholefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QVariant>

#include <atomic>
#include <utility>

namespace orvedale {
namespace {

// Fast enough for a 10 MB page at an alert; text still shrinks to about a third.
constexpr int kCompressionLevel = 1;

// SQLite's primary result codes that mean the file is not a usable database.
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;

QString newConnectionName() {
    static std::atomic<int> next{0};
    return QStringLiteral("orvedale-history-%1").arg(next++);
}

int primaryCode(const QSqlError& error) {
    return error.nativeErrorCode().toInt() & 0xff;
}

QString unpackText(const QByteArray& body) {
    return QString::fromUtf8(qUncompress(body));
}

qint64 msecs(const QDateTime& time) {
    return time.toMSecsSinceEpoch();
}

QDateTime fromMsecs(const QVariant& value) {
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong());
}

// A null text would be bound as SQL's NULL.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

QVariantList entryValues(const SiteOptions& entry) {
    return {text(entry.url), entryOptionsText(entry)};
}

// The numbers the kind column holds: the file's format, never to be renumbered.
constexpr std::pair<StoredRecord::Kind, int> kStoredKinds[] = {
    {StoredRecord::Kind::Change, 0},         {StoredRecord::Kind::Failure, 1},
    {StoredRecord::Kind::OptionsChanged, 2}, {StoredRecord::Kind::NotAlerted, 3},
    {StoredRecord::Kind::NotDelivered, 4},
};

int storedKind(StoredRecord::Kind kind) {
    for (const auto& [known, stored] : kStoredKinds) {
        if (known == kind) {
            return stored;
        }
    }
    return 0;
}

// A kind this version does not know reads as a change.
StoredRecord::Kind kindOf(const QVariant& value) {
    for (const auto& [known, stored] : kStoredKinds) {
        if (stored == value.toInt()) {
            return known;
        }
    }
    return StoredRecord::Kind::Change;
}

} // namespace

ChangeHistory::ChangeHistory(const QString& filePath, HistoryBounds bounds)
    : m_path(filePath), m_connection(newConnectionName()), m_bounds(bounds) {}

ChangeHistory::~ChangeHistory() {
    close();
}

QString ChangeHistory::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Orvedale 2.1/history.sqlite");
}

QSqlDatabase ChangeHistory::database() const {
    return m_open ? QSqlDatabase::database(m_connection, false) : QSqlDatabase();
}

bool ChangeHistory::fail(const QString& what, const QString& reason) {
    m_problem = QStringLiteral("The change history in %1 cannot %2: %3")
                    .arg(QDir::toNativeSeparators(m_path), what, reason);
    qCWarning(lcOrvedale).noquote() << m_problem;
    return false;
}

// Only a regular file is opened: SQLite would follow a link, and make its log beside the
// link's target. A file made here is the owner's alone, and the log and index files SQLite
// makes take the same rights; a file already there keeps its own.
bool ChangeHistory::prepareFile() {
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        return fail(QStringLiteral("be opened"),
                    QStringLiteral("the folder %1 cannot be made")
                        .arg(QDir::toNativeSeparators(info.absolutePath())));
    }
    if (const std::optional<QString> kind = notRegularFileKind(m_path)) {
        return fail(QStringLiteral("be opened"),
                    QStringLiteral("it is %1, not a regular file; it is left as it is").arg(*kind));
    }
    if (info.exists()) {
        return true;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return fail(QStringLiteral("be opened"), file.errorString());
    }
    return true;
}

bool ChangeHistory::open() {
    if (m_open) {
        return true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!prepareFile()) {
            return false;
        }
        QString reason;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            if (!db.isValid()) {
                reason = QStringLiteral("Qt's SQLite driver is not installed");
            } else {
                db.setDatabaseName(m_path);
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
                m_open = db.open();
                if (!m_open) {
                    reason = db.lastError().text();
                }
            }
        } // the handle goes before the connection is removed
        if (!m_open) {
            close();
            return fail(QStringLiteral("be opened"), reason);
        }
        QSqlQuery probe(database());
        if (probe.exec(QStringLiteral("PRAGMA schema_version")) && probe.next()) {
            probe.finish(); // no statement may be open while the journal mode changes
            return migrate();
        }
        const QSqlError error = probe.lastError();
        probe = QSqlQuery();
        close();
        const int code = primaryCode(error);
        if ((code != kCorrupt && code != kNotADatabase) || attempt > 0) {
            return fail(QStringLiteral("be opened"), error.text());
        }
        if (!setAside()) {
            return false;
        }
    }
    return false;
}

// An unreadable file is moved aside whole, with its log, never overwritten.
bool ChangeHistory::setAside() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString aside = m_path + QStringLiteral(".unreadable-") + stamp;
    if (!QFile::rename(m_path, aside)) {
        return fail(QStringLiteral("be opened"),
                    QStringLiteral("it is not a readable database and could not be moved aside"));
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        QFile::rename(m_path + QLatin1String(suffix), aside + QLatin1String(suffix));
    }
    m_keptAside = aside;
    qCWarning(lcOrvedale).noquote()
        << QStringLiteral("The unreadable change history was kept as %1")
               .arg(QDir::toNativeSeparators(aside));
    return true;
}

void ChangeHistory::close() {
    m_open = false;
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool ChangeHistory::migrate() {
    QSqlQuery query(database());
    const auto stop = [&](const QString& what, const QString& reason) {
        query = QSqlQuery();
        close(); // a transaction still open is rolled back
        return fail(what, reason);
    };
    const auto run = [&](const QString& sql) {
        return query.exec(sql) || stop(QStringLiteral("be opened"), query.lastError().text());
    };
    int version = 0;
    const auto readVersion = [&] {
        if (!run(QStringLiteral("PRAGMA user_version")) || !query.next()) {
            return false;
        }
        version = query.value(0).toInt();
        query.finish();
        return version <= kSchemaVersion ||
               stop(QStringLiteral("be used"),
                    QStringLiteral("it was written by a later Orvedale (version %1 of its form); "
                                   "it is left as it is")
                        .arg(version));
    };
    if (!readVersion()) {
        return false;
    }
    // Before any table: then freed pages can be given back to the file system.
    if (version == 0 && !run(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"))) {
        return false;
    }
    if (!run(QStringLiteral("PRAGMA journal_mode = WAL")) ||
        !run(QStringLiteral("PRAGMA synchronous = FULL"))) {
        return false;
    }
    if (version == kSchemaVersion) {
        return true;
    }
    // All steps in one transaction, and the version read again inside it: another Orvedale
    // opening the file at the same moment waits, then finds the work done.
    if (!run(QStringLiteral("BEGIN IMMEDIATE")) || !readVersion()) {
        return false;
    }
    if (version < kSchemaVersion) {
        QSqlError error;
        if (!upgradeHistoryTables(database(), version, error)) {
            return stop(QStringLiteral("be opened"), error.text());
        }
        if (!run(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion))) {
            return false;
        }
    }
    return run(QStringLiteral("COMMIT"));
}

template <class Work> QSqlError ChangeHistory::runTransaction(Work work) {
    QSqlDatabase db = database();
    if (!db.transaction()) {
        return db.lastError();
    }
    QSqlError error;
    if (work(error) && db.commit()) {
        QSqlQuery(db).exec(QStringLiteral("PRAGMA incremental_vacuum"));
        return {};
    }
    if (!error.isValid()) {
        error = db.lastError();
    }
    db.rollback();
    return error;
}

// Damage past the pages that opening reads shows only here: the file is then kept aside and
// the work done again in a new one, so that what found the damage is not lost.
template <class Work> bool ChangeHistory::transaction(const QString& what, Work work) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!open()) {
            return false;
        }
        const QSqlError error = runTransaction(work);
        if (!error.isValid()) {
            m_problem.clear();
            Q_EMIT recorded();
            return true;
        }
        const int code = primaryCode(error);
        if ((code != kCorrupt && code != kNotADatabase) || attempt > 0) {
            return fail(what, error.text());
        }
        close();
        if (!setAside()) {
            return false;
        }
    }
    return false;
}

namespace {

// A query that keeps its first error for the transaction.
struct Statement {
    QSqlQuery query;
    QSqlError& error;

    Statement(const QSqlDatabase& db, const QString& sql, QSqlError& error)
        : query(db), error(error) {
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            error = query.lastError();
        }
    }
    bool exec(const QVariantList& values) {
        if (error.isValid()) {
            return false;
        }
        for (int i = 0; i < values.size(); ++i) {
            query.bindValue(i, values[i]);
        }
        if (!query.exec()) {
            error = query.lastError();
            return false;
        }
        return true;
    }
};

} // namespace

std::optional<qint64> ChangeHistory::storedEntry(const SiteOptions& entry, QSqlError& error) {
    if (const std::optional<qint64> id = knownEntry(entry, error)) {
        return id;
    }
    Statement add(database(), QStringLiteral("INSERT INTO entries(url, options) VALUES (?, ?)"),
                  error);
    if (!add.exec(entryValues(entry))) {
        return std::nullopt;
    }
    return add.query.lastInsertId().toLongLong();
}

std::optional<qint64> ChangeHistory::knownEntry(const SiteOptions& entry, QSqlError& error) {
    Statement find(database(),
                   QStringLiteral("SELECT id FROM entries WHERE url = ? AND options = ?"), error);
    if (find.exec(entryValues(entry)) && find.query.next()) {
        return find.query.value(0).toLongLong();
    }
    return std::nullopt;
}

std::optional<qint64> ChangeHistory::textId(const QString& text, QSqlError& error) {
    const QByteArray bytes = text.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    Statement find(database(), QStringLiteral("SELECT id FROM texts WHERE digest = ?"), error);
    if (find.exec({digest}) && find.query.next()) {
        return find.query.value(0).toLongLong();
    }
    Statement add(database(),
                  QStringLiteral("INSERT INTO texts(digest, bytes, body) VALUES (?, ?, ?)"), error);
    if (!add.exec({digest, bytes.size(), qCompress(bytes, kCompressionLevel)})) {
        return std::nullopt;
    }
    return add.query.lastInsertId().toLongLong();
}

// Removes records and the texts no other record names.
bool ChangeHistory::remove(const QString& idsQuery, const QVariantList& values, QSqlError& error) {
    Statement texts(database(),
                    QStringLiteral("SELECT before_text, after_text FROM events WHERE id IN (") +
                        idsQuery + QLatin1Char(')'),
                    error);
    if (!texts.exec(values)) {
        return false;
    }
    QList<qint64> textIds;
    while (texts.query.next()) {
        for (int column = 0; column < 2; ++column) {
            if (!texts.query.isNull(column)) {
                textIds << texts.query.value(column).toLongLong();
            }
        }
    }
    Statement drop(database(),
                   QStringLiteral("DELETE FROM events WHERE id IN (") + idsQuery + QLatin1Char(')'),
                   error);
    if (!drop.exec(values)) {
        return false;
    }
    Statement dropText(database(),
                       QStringLiteral("DELETE FROM texts WHERE id = ? AND NOT EXISTS (SELECT 1 "
                                      "FROM events WHERE before_text = ?) AND NOT EXISTS (SELECT "
                                      "1 FROM events WHERE after_text = ?)"),
                       error);
    for (const qint64 id : textIds) {
        if (!dropText.exec({id, id, id})) {
            return false;
        }
    }
    return true;
}

qint64 ChangeHistory::bytesInUse(QSqlError& error) {
    QSqlQuery query(database());
    qint64 pages[3] = {};
    const char* const names[3] = {"page_count", "freelist_count", "page_size"};
    for (int i = 0; i < 3; ++i) {
        if (!query.exec(QStringLiteral("PRAGMA ") + QLatin1String(names[i])) || !query.next()) {
            error = query.lastError();
            return -1;
        }
        pages[i] = query.value(0).toLongLong();
    }
    return (pages[0] - pages[1]) * pages[2];
}

// The entry's oldest records past its bound, then the oldest of all while the file is too
// large; the record just made stays.
bool ChangeHistory::prune(qint64 entry, QSqlError& error) {
    // Changes that did not alert have a bound of their own: a clock line that changes at
    // every read must not push the alerts out.
    const int notAlerted = storedKind(StoredRecord::Kind::NotAlerted);
    if (!remove(QStringLiteral("SELECT id FROM events WHERE entry = ? AND kind <> ? ORDER BY id "
                               "DESC LIMIT -1 OFFSET ?"),
                {entry, notAlerted, m_bounds.perEntry}, error) ||
        !remove(QStringLiteral("SELECT id FROM events WHERE entry = ? AND kind = ? ORDER BY id "
                               "DESC LIMIT -1 OFFSET ?"),
                {entry, notAlerted, m_bounds.perEntry}, error)) {
        return false;
    }
    for (;;) {
        const qint64 used = bytesInUse(error);
        if (used < 0) {
            return false;
        }
        if (used <= m_bounds.totalBytes) {
            return true;
        }
        Statement oldest(database(),
                         QStringLiteral("SELECT COUNT(*) FROM events WHERE id < (SELECT MAX(id) "
                                        "FROM events)"),
                         error);
        if (!oldest.exec({}) || !oldest.query.next() || oldest.query.value(0).toInt() == 0) {
            return !error.isValid();
        }
        if (!remove(QStringLiteral("SELECT id FROM events WHERE id < (SELECT MAX(id) FROM events) "
                                   "ORDER BY id LIMIT 8"),
                    {}, error)) {
            return false;
        }
    }
}

bool ChangeHistory::record(const ChangeRecord& change) {
    return transaction(QStringLiteral("record the change"), [&](QSqlError& error) {
        const std::optional<qint64> entry = storedEntry(change.entry, error);
        if (!entry) {
            return false;
        }
        const std::optional<qint64> after = textId(change.read, error);
        if (!after) {
            return false;
        }
        QVariant before(QMetaType::fromType<qint64>());
        if (change.remembered) {
            const std::optional<qint64> id = textId(*change.remembered, error);
            if (!id) {
                return false;
            }
            before = *id;
        }
        Statement add(database(),
                      QStringLiteral("INSERT INTO events(kind, at, entry, summary, added, removed, "
                                     "before_text, after_text) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      error);
        const int kind = storedKind(change.notAlerted.isEmpty() ? StoredRecord::Kind::Change
                                                                : StoredRecord::Kind::NotAlerted);
        return add.exec({kind, msecs(change.at), *entry, text(change.summary), text(change.added),
                         text(change.removed), before, *after}) &&
               prune(*entry, error);
    });
}

bool ChangeHistory::recordFailure(const FailureRecord& failure) {
    return transaction(QStringLiteral("record the failure"), [&](QSqlError& error) {
        const std::optional<qint64> entry = storedEntry(failure.entry, error);
        if (!entry) {
            return false;
        }
        Statement add(database(),
                      QStringLiteral("INSERT INTO events(kind, at, entry, summary, added, removed) "
                                     "VALUES (?, ?, ?, ?, '', '')"),
                      error);
        const QString summary = QStringLiteral("Could not be read: ") + failure.reason;
        return add.exec({storedKind(StoredRecord::Kind::Failure), msecs(failure.since), *entry,
                         summary}) &&
               prune(*entry, error);
    });
}

bool ChangeHistory::recordRecovery(const SiteOptions& entry, const QDateTime& at) {
    return transaction(QStringLiteral("record the recovery"), [&](QSqlError& error) {
        const std::optional<qint64> id = knownEntry(entry, error);
        if (!id) {
            return !error.isValid();
        }
        Statement end(database(),
                      QStringLiteral("UPDATE events SET until = ? WHERE entry = ? AND kind = ? AND "
                                     "until IS NULL"),
                      error);
        return end.exec({msecs(at), *id, storedKind(StoredRecord::Kind::Failure)});
    });
}

bool ChangeHistory::recordOptionsChanged(const SiteOptions& entry, const QDateTime& at) {
    return recordNote(QStringLiteral("record the options changed"),
                      StoredRecord::Kind::OptionsChanged, entry, at,
                      QLatin1String(kOptionsChangedSummary));
}

bool ChangeHistory::recordNotDelivered(const SiteOptions& entry, const QDateTime& at,
                                       const QString& summary) {
    return recordNote(QStringLiteral("record the failed delivery"),
                      StoredRecord::Kind::NotDelivered, entry, at, summary);
}

bool ChangeHistory::recordNote(const QString& what, StoredRecord::Kind kind,
                               const SiteOptions& entry, const QDateTime& at,
                               const QString& summary) {
    return transaction(what, [&](QSqlError& error) {
        const std::optional<qint64> id = storedEntry(entry, error);
        if (!id) {
            return false;
        }
        Statement add(database(),
                      QStringLiteral("INSERT INTO events(kind, at, entry, summary, added, removed) "
                                     "VALUES (?, ?, ?, ?, '', '')"),
                      error);
        return add.exec({storedKind(kind), msecs(at), *id, summary}) && prune(*id, error);
    });
}

std::optional<StoredRecord> ChangeHistory::load(qint64 id) {
    if (!open()) {
        return std::nullopt;
    }
    QSqlError error;
    Statement find(database(),
                   QStringLiteral("SELECT e.kind, e.at, e.until, e.summary, b.body, a.body, n.url, "
                                  "n.options FROM events e JOIN entries n ON n.id = e.entry LEFT "
                                  "JOIN texts b ON b.id = e.before_text LEFT JOIN texts a ON a.id "
                                  "= e.after_text WHERE e.id = ?"),
                   error);
    if (!find.exec({id}) || !find.query.next()) {
        return std::nullopt;
    }
    const QSqlQuery& row = find.query;
    StoredRecord record;
    record.kind = kindOf(row.value(0));
    record.at = fromMsecs(row.value(1));
    if (!row.isNull(2)) {
        record.until = fromMsecs(row.value(2));
    }
    record.summary = row.value(3).toString();
    if (!row.isNull(4)) {
        record.remembered = unpackText(row.value(4).toByteArray());
    }
    if (!row.isNull(5)) {
        record.read = unpackText(row.value(5).toByteArray());
    }
    record.entry = entryOptions(row.value(6).toString(), row.value(7).toString());
    return record;
}

QString ChangeHistory::rowsQuery(const QString& filter, QVariantList& values, bool alertsOnly) {
    QString sql = QStringLiteral(
        "SELECT e.id, e.kind, e.at, e.until, n.url, e.summary, e.added, e.removed FROM events e "
        "JOIN entries n ON n.id = e.entry");
    if (!filter.isEmpty()) {
        QString pattern = filter;
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
        sql += QStringLiteral(" WHERE (n.url LIKE ? ESCAPE '\\' OR e.summary LIKE ? ESCAPE '\\')");
        values = {pattern, pattern};
    }
    if (alertsOnly) {
        sql += QLatin1String(filter.isEmpty() ? " WHERE" : " AND") + QStringLiteral(" e.kind <> ?");
        values << storedKind(StoredRecord::Kind::NotAlerted);
    }
    return sql + QStringLiteral(" ORDER BY e.at DESC, e.id DESC");
}

QString shownSummary(const HistoryRow& row, const QLocale& locale) {
    if (row.kind != StoredRecord::Kind::Failure) {
        return row.summary;
    }
    return row.until ? QStringLiteral("%1 (until %2)")
                           .arg(row.summary, dateTimeText(row.until->toLocalTime(), locale))
                     : row.summary + QStringLiteral(" (still)");
}

HistoryRow historyRow(const QSqlRecord& query) {
    HistoryRow row;
    row.id = query.value(0).toLongLong();
    row.kind = kindOf(query.value(1));
    row.at = fromMsecs(query.value(2));
    if (!query.isNull(3)) {
        row.until = fromMsecs(query.value(3));
    }
    row.url = query.value(4).toString();
    row.summary = query.value(5).toString();
    row.added = query.value(6).toString();
    row.removed = query.value(7).toString();
    return row;
}

std::optional<QVector<HistoryRow>> ChangeHistory::rows(const QString& filter, int limit,
                                                       bool alertsOnly) {
    if (!open()) {
        return std::nullopt;
    }
    QVector<HistoryRow> rows;
    QVariantList values;
    QString sql = rowsQuery(filter, values, alertsOnly);
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    }
    QSqlError error;
    Statement list(database(), sql, error);
    if (!list.exec(values)) {
        fail(QStringLiteral("be read"), error.text());
        return std::nullopt;
    }
    while (list.query.next()) {
        rows << historyRow(list.query.record());
    }
    return rows;
}

} // namespace orvedale
