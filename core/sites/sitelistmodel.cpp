/*
 * Presents the watched pages to Qt views as a flat, checkable list and carries out the changes to
 * them. Edits address a row by position, while what becomes known of a page comes in by key, and a
 * key that has left the list changes no page. Views hear of a change through the model's signals.
 * The memory observer, when set, hears through memoryChanged and forgetUnlessListed, which name a
 * page by its entry text, so an edit of that text has to move the memory from the old text to the
 * new.
 */
#include "core/sites/sitelistmodel.h"

#include <algorithm>
#include <utility>

namespace orvedale {
namespace {

// The list shows the URL at the start of an entry; laying out an entry of megabytes would
// stall the window, so only this much of it is shown.
constexpr qsizetype kShownCharacters = 4096;

} // namespace

int SiteListModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows: a valid parent is an entry, and entries have no children.
    return parent.isValid() ? 0 : count();
}

QVariant SiteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    const WatchedPage& page = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return page.item().text.left(kShownCharacters);
    case Qt::CheckStateRole:
        return page.isTicked() ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // The remark depends on the time as well as the page, so it is worked out at each request
        // and not stored.
        return pageRemark(page, m_now());
    case Qt::DecorationRole:
        return page.unreadable ? m_problemDecoration : QVariant();
    default:
        return {};
    }
}

bool SiteListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= count()) {
        return false;
    }
    // Any state but Checked, a partial check included, unticks the entry. setTicked emits the
    // signal, so none is emitted here.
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

// The binary search relies on keys ascending with position. With keys 0, 2 and 5, key 2 gives
// position 1; key 3 stops at the 5, which differs, and gives -1.
int SiteListModel::positionOf(int key) const {
    const auto found = std::lower_bound(m_pages.cbegin(), m_pages.cend(), key,
                                        [](const Keyed& keyed, int k) { return keyed.key < k; });
    return found != m_pages.cend() && found->key == key ? int(found - m_pages.cbegin()) : -1;
}

// The pointer leads into the vector's own storage, so it must not be kept across a call that adds,
// removes or replaces entries.
const WatchedPage* SiteListModel::page(int key) const {
    const int position = positionOf(key);
    return position < 0 ? nullptr : &m_pages[position].page;
}

QVector<SiteItem> SiteListModel::items() const {
    QVector<SiteItem> items;
    items.reserve(count());
    for (const Keyed& keyed : m_pages) {
        items.append(keyed.page.item());
    }
    return items;
}

int SiteListModel::unreadableCount() const {
    return int(std::count_if(m_pages.cbegin(), m_pages.cend(),
                             [](const Keyed& keyed) { return keyed.page.unreadable.has_value(); }));
}

int SiteListModel::pausedCount() const {
    return int(std::count_if(m_pages.cbegin(), m_pages.cend(), [](const Keyed& keyed) {
        return keyed.page.isTicked() && keyed.page.options().schedule.paused;
    }));
}

void SiteListModel::setItems(QVector<SiteItem> items) {
    beginResetModel();
    m_pages.clear();
    m_pages.reserve(items.size());
    for (SiteItem& item : items) {
        // Numbering goes on from the previous list: after three entries with keys 0 to 2, a new
        // list starts at 3, so an old key cannot reach a new page.
        m_pages.push_back({m_nextKey++, WatchedPage(std::move(item))});
    }
    endResetModel();
}

void SiteListModel::append(const SiteItem& item) {
    beginInsertRows({}, count(), count());
    m_pages.push_back({m_nextKey++, WatchedPage(item)});
    endInsertRows();
}

void SiteListModel::removeAt(int position) {
    // Copied before the erase destroys it. The observer is dealt with last, when the search for an
    // identical entry can no longer find this one.
    const QString text = m_pages[position].page.item().text;
    beginRemoveRows({}, position, position);
    m_pages.erase(m_pages.begin() + position);
    endRemoveRows();
    forgetUnlessListed(text);
}

void SiteListModel::setTicked(int position, bool ticked) {
    WatchedPage& page = m_pages[position].page;
    if (page.isTicked() == ticked) {
        return;
    }
    page.setTicked(ticked);
    const QModelIndex changed = index(position);
    Q_EMIT dataChanged(changed, changed, {Qt::CheckStateRole});
}

bool SiteListModel::replaceOptions(int position, const SiteOptions& options) {
    WatchedPage& page = m_pages[position].page;
    // Compared before setOptions overwrites the old options. An entry that had a load error counts
    // as reshaped whatever the new options are.
    const bool reshaped = !page.loadError().isEmpty() || !shapeTextAlike(page.options(), options);
    const QString before = page.item().text;
    page.setOptions(options);
    if (reshaped) {
        page.memory = {};
    }
    if (page.item().text != before) {
        // What was remembered goes with the text it was remembered for.
        forgetUnlessListed(before);
        // A memory that outlived the edit is reported again under the new text.
        if (!page.memory.isEmpty()) {
            memoryChanged(page);
        }
    }
    const QModelIndex changed = index(position);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::AccessibleTextRole});
    return reshaped;
}

void SiteListModel::remember(int key, ChangeMemory memory) {
    const int position = positionOf(key);
    // An equal memory ends here, so the observer is not called when nothing changed.
    if (position < 0 || m_pages[position].page.memory == memory) {
        return;
    }
    WatchedPage& page = m_pages[position].page;
    page.memory = std::move(memory);
    memoryChanged(page);
}

void SiteListModel::recall(const QHash<QString, ChangeMemory>& kept) {
    for (Keyed& keyed : m_pages) {
        // Identical entries all get the same memory, and a page whose text is not among those kept
        // stays as it is. The observer is not called.
        const auto found = kept.constFind(keyed.page.item().text);
        if (found != kept.cend()) {
            keyed.page.memory = *found;
        }
    }
}

void SiteListModel::noteReadBegun(int key, const QDateTime& at) {
    // The time is stored before the signal, so a directly connected slot already sees the new
    // start.
    update(key, [&at](WatchedPage& page) { page.lastReadStart = at; });
    Q_EMIT readBegun(key);
}

void SiteListModel::recallReadTimes(const QHash<QString, QDateTime>& kept) {
    for (Keyed& keyed : m_pages) {
        const auto found = kept.constFind(keyed.page.item().text);
        if (found != kept.cend()) {
            keyed.page.lastReadStart = *found;
        }
    }
}

void SiteListModel::update(int key, const std::function<void(WatchedPage&)>& change) {
    const int position = positionOf(key);
    if (position < 0) {
        return;
    }
    WatchedPage& page = m_pages[position].page;
    const bool wasUnreadable = page.unreadable.has_value();
    // One time serves both remarks, so they differ only through the change and not because the
    // clock moved on between them.
    const QDateTime now = m_now();
    const QString remark = pageRemark(page, now);
    // The callback must not add or remove entries, since that could leave the page reference
    // dangling. A memory altered here would not reach the observer; remember is the way for that.
    change(page);
    if (page.unreadable.has_value() != wasUnreadable || pageRemark(page, now) != remark) {
        remarkChanged(position);
    }
}

void SiteListModel::forgetFailures() {
    for (int position = 0; position < count(); ++position) {
        if (m_pages[position].page.unreadable) {
            m_pages[position].page.unreadable.reset();
            remarkChanged(position);
        }
    }
}

void SiteListModel::memoryChanged(const WatchedPage& page) {
    if (!m_memoryObserver) {
        return;
    }
    if (page.memory.isEmpty()) {
        m_memoryObserver->forgotten(page.item().text);
    } else {
        m_memoryObserver->remembered(page.item().text, page.memory);
    }
}

// An identical entry still listed remembers alike: what it shares stays.
void SiteListModel::forgetUnlessListed(const QString& entryText) {
    const auto listed = [&entryText](const Keyed& keyed) {
        return keyed.page.item().text == entryText;
    };
    // The caller must already have removed or rewritten its entry, or the search would find that
    // entry and keep its memory.
    if (m_memoryObserver && std::none_of(m_pages.cbegin(), m_pages.cend(), listed)) {
        m_memoryObserver->forgotten(entryText);
    }
}

void SiteListModel::remarkChanged(int position) {
    const QModelIndex changed = index(position);
    Q_EMIT dataChanged(changed, changed,
                       {Qt::ToolTipRole, Qt::AccessibleDescriptionRole, Qt::DecorationRole});
}

} // namespace orvedale
