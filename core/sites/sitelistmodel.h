#pragma once

#include "core/sites/sitefile.h"
#include "core/sites/watchedpage.h"

#include <QAbstractListModel>
#include <QHash>

#include <functional>
#include <vector>

namespace orvedale {

// Hears what the change test remembers of the listed pages, by entry text: the text reads the
// page, so identical entries remember alike.
class PageMemoryObserver {
public:
    virtual ~PageMemoryObserver() = default;
    virtual void remembered(const QString& entryText, const ChangeMemory& memory) = 0;
    // Nothing is remembered for the text any more.
    virtual void forgotten(const QString& entryText) = 0;
};

// The site list: one watched page per entry. Each entry has a key of its own, which stays with
// it while others are added or removed; the first entries loaded get 0, 1, 2, ...
class SiteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int count() const { return int(m_pages.size()); }
    const WatchedPage& at(int position) const { return m_pages.at(position).page; }
    int keyAt(int position) const { return m_pages.at(position).key; }
    // Where the entry with a key stands; -1 once it has left the list.
    int positionOf(int key) const;
    // The page with a key; none once its entry has left the list.
    const WatchedPage* page(int key) const;
    bool hasKey(int key) const { return page(key) != nullptr; }
    // The entries as the site file keeps them.
    QVector<SiteItem> items() const;
    int unreadableCount() const;
    int pausedCount() const;
    // The time the remarks are written for; the system's clock unless set.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    void setItems(QVector<SiteItem> items);
    void append(const SiteItem& item);
    // The entry and all that was known of its page go.
    void removeAt(int position);
    void setTicked(int position, bool ticked);
    // The entry takes new options where it stands, keeping its key, tick, failure state and last
    // hit. When they read the page into another text, what the change test remembered goes, so
    // that the next read is a new baseline; returns whether it went.
    bool replaceOptions(int position, const SiteOptions& options);

    // What the change test compares the page's next text with.
    void remember(int key, ChangeMemory memory);
    // What an earlier run remembered, by entry text, given back to the pages listed now.
    void recall(const QHash<QString, ChangeMemory>& kept);
    // Told of each change to what a page remembers, and of each memory that goes; none: nobody.
    void setMemoryObserver(PageMemoryObserver* observer) { m_memoryObserver = observer; }
    // The page's read begins now: its interval counts from here.
    void noteReadBegun(int key, const QDateTime& at);
    // When pages were last read in an earlier run, by entry text.
    void recallReadTimes(const QHash<QString, QDateTime>& kept);
    // Changes what is known of a page; its tool tip and mark follow.
    void update(int key, const std::function<void(WatchedPage&)>& change);
    // Not keeping watching, no page stays marked as unreadable.
    void forgetFailures();

    void setProblemDecoration(const QVariant& decoration) { m_problemDecoration = decoration; }

Q_SIGNALS:
    void readBegun(int key);

private:
    struct Keyed {
        int key;
        WatchedPage page;
    };
    void remarkChanged(int position);
    void memoryChanged(const WatchedPage& page);
    void forgetUnlessListed(const QString& entryText);

    std::vector<Keyed> m_pages; // keys ascend with the position
    int m_nextKey = 0;
    QVariant m_problemDecoration;
    PageMemoryObserver* m_memoryObserver = nullptr;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
};

} // namespace orvedale
