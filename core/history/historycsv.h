#pragma once

#include "core/history/changehistory.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QVector>

#include <optional>

namespace orvedale {

// The rows as a spreadsheet opens them: UTF-8 with a byte-order mark, a header line, CRLF
// line ends, times as yyyy-MM-dd HH:mm:ss in local time.
QByteArray historyCsv(const QVector<HistoryRow>& rows);

// Replaces `path` whole with historyCsv(rows); the reason when it could not.
std::optional<QString> writeHistoryCsv(const QString& path, const QVector<HistoryRow>& rows);

// "<time>  <address>  <summary>", a failure with " (until <time>)" or " (still)".
QString historyLine(const HistoryRow& row, const QLocale& locale = QLocale());

} // namespace orvedale
