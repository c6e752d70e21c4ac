#include "core/history/historycsv.h"

#include "core/datetimetext.h"
#include "core/wholefile.h"

#include <QStringList>

#include <algorithm>

namespace orvedale {
namespace {

QString csvTime(const QDateTime& when) {
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Page text is outside input: a cell a spreadsheet would take for a formula is made plain
// text with a leading apostrophe, the usual guard against CSV injection.
QString guarded(const QString& cell) {
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    if (!cell.isEmpty() && kFormulaStarts.contains(cell.front())) {
        return QLatin1Char('\'') + cell;
    }
    return cell;
}

QString quoted(const QString& cell) {
    static const QString kNeedQuotes = QStringLiteral(",\"\r\n");
    const bool needed =
        std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return kNeedQuotes.contains(c); });
    if (!needed) {
        return cell;
    }
    QString doubled = cell;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString csvLine(const QStringList& cells) {
    QStringList fields;
    for (const QString& cell : cells) {
        fields << quoted(guarded(cell));
    }
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// Page text is outside input: a line break would split the line, an escape sequence would
// drive the terminal.
QString oneLine(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

} // namespace

QByteArray historyCsv(const QVector<HistoryRow>& rows) {
    QString text = QStringLiteral("Time,Address,Summary,Added,Removed\r\n");
    for (const HistoryRow& row : rows) {
        QString summary = row.summary;
        if (row.kind == StoredRecord::Kind::Failure && row.until) {
            summary += QStringLiteral(" (until %1)").arg(csvTime(*row.until));
        }
        text += csvLine({csvTime(row.at), row.url, summary, row.added, row.removed});
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<QString> writeHistoryCsv(const QString& path, const QVector<HistoryRow>& rows) {
    return replaceFileWhole(path, historyCsv(rows));
}

QString historyLine(const HistoryRow& row, const QLocale& locale) {
    return dateTimeText(row.at.toLocalTime(), locale) + QStringLiteral("  ") + oneLine(row.url) +
           QStringLiteral("  ") + oneLine(shownSummary(row, locale));
}

} // namespace orvedale
