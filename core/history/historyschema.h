#pragma once

#include <QSqlDatabase>

class QSqlError;

namespace orvedale {

// The form of the history's tables that this program writes, kept in PRAGMA user_version.
constexpr int kHistorySchemaVersion = 2;

// Brings the tables from `version` (0: none yet) to kHistorySchemaVersion, inside the caller's
// transaction; false with `error` set when a statement fails.
bool upgradeHistoryTables(const QSqlDatabase& db, int version, QSqlError& error);

} // namespace orvedale
