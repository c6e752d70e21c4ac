#include "core/history/historylistmodel.h"

#include "core/datetimetext.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace orvedale {

HistoryListModel::HistoryListModel(ChangeHistory& history, QObject* parent)
    : QSqlQueryModel(parent), m_history(history) {
    refresh();
}

void HistoryListModel::setFilter(const QString& text) {
    m_filter = text;
    refresh();
}

void HistoryListModel::setAlertsOnly(bool alertsOnly) {
    m_alertsOnly = alertsOnly;
    refresh();
}

void HistoryListModel::refresh() {
    if (!m_history.open()) {
        clear();
        return;
    }
    QVariantList values;
    QSqlQuery query(m_history.database());
    query.prepare(ChangeHistory::rowsQuery(m_filter, values, m_alertsOnly));
    for (int i = 0; i < values.size(); ++i) {
        query.bindValue(i, values[i]);
    }
    query.exec();
    setQuery(std::move(query));
}

// The stored values, past the columns shown (record() would read them through data()).
HistoryRow HistoryListModel::rowAt(int row) const {
    QSqlRecord values = record();
    for (int column = 0; column < values.count(); ++column) {
        values.setValue(column, QSqlQueryModel::data(createIndex(row, column), Qt::EditRole));
    }
    return historyRow(values);
}

int HistoryListModel::rowOf(qint64 id) const {
    for (int row = 0; row < rowCount(); ++row) {
        if (QSqlQueryModel::data(createIndex(row, 0), Qt::EditRole).toLongLong() == id) {
            return row;
        }
    }
    return -1;
}

int HistoryListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    const HistoryRow row = rowAt(index.row());
    switch (index.column()) {
    case TimeColumn:
        return dateTimeText(row.at);
    case PageColumn:
        return row.url;
    case SummaryColumn:
        return shownSummary(row);
    default:
        return {};
    }
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QSqlQueryModel::headerData(section, orientation, role);
    }
    switch (section) {
    case TimeColumn:
        return QStringLiteral("Time");
    case PageColumn:
        return QStringLiteral("Page");
    case SummaryColumn:
        return QStringLiteral("Summary");
    default:
        return {};
    }
}

} // namespace orvedale
