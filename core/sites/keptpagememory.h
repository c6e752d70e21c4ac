#pragma once

#include "core/sites/pagememorystore.h"
#include "core/sites/sitelistmodel.h"

#include <QObject>
#include <QString>

#include <optional>

namespace orvedale {

// While the user keeps watching, what the change test remembers of each listed page is kept in
// the store, written when it changes, so that the first read after a start is compared with what
// the last run saw. Not keeping watching, the first read is a baseline and no file stays.
class KeptPageMemory final : public QObject, public PageMemoryObserver {
    Q_OBJECT
public:
    explicit KeptPageMemory(PageMemoryStore store);

    // The list just loaded, before its first pass. Keeping, its pages get back what was kept of
    // them and, when the site file was read whole, the files of entries no longer listed go;
    // not keeping, every file goes.
    void start(SiteListModel& pages, bool keeping, bool readWhole);
    // After the start: keeping, what the pages remember now is kept at once, and every change
    // from then on; not keeping, the files go. Before it, nothing is done: the list is not
    // loaded yet, or is another run's.
    void setKeeping(SiteListModel& pages, bool keeping);

    void remembered(const QString& entryText, const ChangeMemory& memory) override;
    void forgotten(const QString& entryText) override;

Q_SIGNALS:
    // A failure after the store went well, or the first of all: the user hears of a store that
    // cannot be written once, not at every pass, and monitoring goes on.
    void failed(const QString& message);

private:
    void note(const std::optional<QString>& failure);

    PageMemoryStore m_store;
    bool m_started = false;
    bool m_keeping = false;
    bool m_failing = false;
};

} // namespace orvedale
