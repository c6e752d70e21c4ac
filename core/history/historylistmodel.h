#pragma once

#include "core/history/changehistory.h"

#include <QSqlQueryModel>

namespace orvedale {

// The history's list, newest first, read from the database as the view scrolls: time, page,
// summary.
class HistoryListModel : public QSqlQueryModel {
    Q_OBJECT
public:
    enum Column { TimeColumn, PageColumn, SummaryColumn, ColumnCount };

    explicit HistoryListModel(ChangeHistory& history, QObject* parent = nullptr);

    // Only the records whose address or summary holds the text, any case.
    void setFilter(const QString& text);
    QString filter() const { return m_filter; }
    // Leaves out the changes that did not alert.
    void setAlertsOnly(bool alertsOnly);
    bool alertsOnly() const { return m_alertsOnly; }
    // Reads the list again, as after a new record.
    void refresh();

    HistoryRow rowAt(int row) const;
    // The row of a record, or -1 when it is not among those read so far.
    int rowOf(qint64 id) const;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    ChangeHistory& m_history;
    QString m_filter;
    bool m_alertsOnly = true;
};

} // namespace orvedale
