#include "core/sites/sitelistmodel.h"

#include <utility>

namespace orvedale {
namespace {

// The list shows the URL at the start of an entry; laying out an entry of megabytes would
// stall the window, so only this much of it is shown.
constexpr qsizetype kShownCharacters = 4096;

} // namespace

int SiteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant SiteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    const SiteItem& item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item.text.left(kShownCharacters);
    case Qt::CheckStateRole:
        return item.ticked ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const int key = m_keys.at(index.row());
        return m_problems.contains(key) ? m_problems.value(key) : m_notes.value(key);
    }
    case Qt::DecorationRole:
        return m_problems.contains(m_keys.at(index.row())) ? m_problemDecoration : QVariant();
    default:
        return {};
    }
}

bool SiteListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= count()) {
        return false;
    }
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags SiteListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

void SiteListModel::setItems(QVector<SiteItem> items) {
    beginResetModel();
    m_items = std::move(items);
    m_keys.clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        m_keys.append(m_nextKey++);
    }
    endResetModel();
}

void SiteListModel::append(const SiteItem& item) {
    beginInsertRows({}, count(), count());
    m_items.append(item);
    m_keys.append(m_nextKey++);
    endInsertRows();
}

void SiteListModel::removeAt(int position) {
    beginRemoveRows({}, position, position);
    m_items.removeAt(position);
    m_problems.remove(m_keys.at(position));
    m_notes.remove(m_keys.at(position));
    m_keys.removeAt(position);
    endRemoveRows();
}

void SiteListModel::setTicked(int position, bool ticked) {
    if (m_items[position].ticked == ticked) {
        return;
    }
    m_items[position].ticked = ticked;
    const QModelIndex changed = index(position);
    Q_EMIT dataChanged(changed, changed, {Qt::CheckStateRole});
}

void SiteListModel::setProblem(int key, const QString& problem) {
    setText(m_problems, key, problem);
}

void SiteListModel::setNote(int key, const QString& note) {
    setText(m_notes, key, note);
}

void SiteListModel::setText(QHash<int, QString>& texts, int key, const QString& text) {
    // Asked for every entry whenever one changes: the common case must not look through the list.
    if (texts.value(key) == text) {
        return;
    }
    const qsizetype position = m_keys.indexOf(key);
    if (position < 0) {
        return;
    }
    if (text.isEmpty()) {
        texts.remove(key);
    } else {
        texts.insert(key, text);
    }
    const QModelIndex changed = index(int(position));
    Q_EMIT dataChanged(changed, changed,
                       {Qt::ToolTipRole, Qt::AccessibleDescriptionRole, Qt::DecorationRole});
}

} // namespace orvedale
