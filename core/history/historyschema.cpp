#include "core/history/historyschema.h"

#include "core/history/entryoptions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <iterator>

namespace orvedale {
namespace {

// The newest form, for a file that has no tables yet.
const char* const kTables[] = {
    "CREATE TABLE entries(id INTEGER PRIMARY KEY, url TEXT NOT NULL, options TEXT NOT NULL, "
    "UNIQUE(url, options))",
    // A text is kept once however many records name it: a change's text read is the next
    // change's text remembered.
    "CREATE TABLE texts(id INTEGER PRIMARY KEY, digest BLOB NOT NULL UNIQUE, bytes INTEGER NOT "
    "NULL, body BLOB NOT NULL)",
    // kind 0: a change; 1: a page that could not be read from `at` until `until`; 2: the
    // entry's options changed (later versions may add kinds: an unknown one reads as a change).
    "CREATE TABLE events(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, at INTEGER NOT NULL, "
    "until INTEGER, entry INTEGER NOT NULL REFERENCES entries(id), summary TEXT NOT NULL, added "
    "TEXT NOT NULL, removed TEXT NOT NULL, before_text INTEGER REFERENCES texts(id), after_text "
    "INTEGER REFERENCES texts(id))",
    "CREATE INDEX events_by_entry ON events(entry, id)",
    "CREATE INDEX events_by_time ON events(at, id)",
    "CREATE INDEX events_by_before ON events(before_text)",
    "CREATE INDEX events_by_after ON events(after_text)",
};

bool run(QSqlQuery& query, const char* sql, QSqlError& error) {
    if (query.exec(QLatin1String(sql))) {
        return true;
    }
    error = query.lastError();
    return false;
}

bool createTables(const QSqlDatabase& db, QSqlError& error) {
    QSqlQuery query(db);
    for (const char* statement : kTables) {
        if (!run(query, statement, error)) {
            return false;
        }
    }
    return true;
}

// Version 1 kept each option in a column of its own. The table is made anew under its ids, so
// the events keep naming their entries; it is renamed only once the old one is gone, which
// leaves the events' reference to "entries" as it was.
bool toVersion2(const QSqlDatabase& db, QSqlError& error) {
    QSqlQuery query(db);
    if (!run(query,
             "CREATE TABLE entries_v2(id INTEGER PRIMARY KEY, url TEXT NOT NULL, options TEXT NOT "
             "NULL, UNIQUE(url, options))",
             error)) {
        return false;
    }
    QSqlQuery old(db);
    old.setForwardOnly(true);
    if (!run(old,
             "SELECT id, url, simple_scan, remove_space, remove_returns, any_change, "
             "specific_text, scan_text, if_found, if_not_found, selector FROM entries",
             error)) {
        return false;
    }
    if (!query.prepare(
            QStringLiteral("INSERT INTO entries_v2(id, url, options) VALUES (?, ?, ?)"))) {
        error = query.lastError();
        return false;
    }
    while (old.next()) {
        SiteOptions options;
        options.simpleScan = old.value(2).toBool();
        options.removeSpace = old.value(3).toBool();
        options.removeCarriageReturns = old.value(4).toBool();
        options.notifyAnyChange = old.value(5).toBool();
        options.notifySpecificText = old.value(6).toBool();
        options.scanText = old.value(7).toString();
        options.notifyIfFound = old.value(8).toBool();
        options.notifyIfNotFound = old.value(9).toBool();
        options.selector = old.value(10).toString();
        query.bindValue(0, old.value(0));
        query.bindValue(1, old.value(1));
        query.bindValue(2, entryOptionsText(options));
        if (!query.exec()) {
            error = query.lastError();
            return false;
        }
    }
    if (old.lastError().isValid()) {
        error = old.lastError();
        return false;
    }
    old.finish(); // a table being read cannot be dropped
    return run(query, "DROP TABLE entries", error) &&
           run(query, "ALTER TABLE entries_v2 RENAME TO entries", error);
}

// One step a version: kSteps[n - 1] brings version n to n + 1.
using Step = bool (*)(const QSqlDatabase&, QSqlError&);
const Step kSteps[] = {toVersion2};
static_assert(std::size(kSteps) == kHistorySchemaVersion - 1);

} // namespace

bool upgradeHistoryTables(const QSqlDatabase& db, int version, QSqlError& error) {
    if (version == 0) {
        return createTables(db, error);
    }
    for (int from = version; from < kHistorySchemaVersion; ++from) {
        if (!kSteps[from - 1](db, error)) {
            return false;
        }
    }
    return true;
}

} // namespace orvedale
