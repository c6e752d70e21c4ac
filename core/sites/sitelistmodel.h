#pragma once

#include "core/sites/sitefile.h"

#include <QAbstractListModel>
#include <QHash>

namespace orvedale {

// The site list: entry texts with check marks. Each entry has a key of its own, which stays
// with it while others are added or removed; the first entries loaded get 0, 1, 2, ...
class SiteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int count() const { return int(m_items.size()); }
    const SiteItem& at(int position) const { return m_items.at(position); }
    const QVector<SiteItem>& items() const { return m_items; }
    int keyAt(int position) const { return m_keys.at(position); }
    bool hasKey(int key) const { return m_keys.contains(key); }

    void setItems(QVector<SiteItem> items);
    void append(const SiteItem& item);
    void removeAt(int position);
    void setTicked(int position, bool ticked);
    // What is wrong with the entry, for its tool tip and accessible description, with the
    // decoration that marks it; empty: nothing.
    void setProblem(int key, const QString& problem);
    // A remark on the entry for its tool tip when nothing is wrong; empty: none.
    void setNote(int key, const QString& note);
    void setProblemDecoration(const QVariant& decoration) { m_problemDecoration = decoration; }

private:
    void setText(QHash<int, QString>& texts, int key, const QString& text);

    QVector<SiteItem> m_items;
    QVector<int> m_keys;
    int m_nextKey = 0;
    QHash<int, QString> m_problems;
    QHash<int, QString> m_notes;
    QVariant m_problemDecoration;
};

} // namespace orvedale
