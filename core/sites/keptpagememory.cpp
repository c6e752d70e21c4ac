#include "core/sites/keptpagememory.h"

#include "core/logging.h"

#include <utility>

namespace orvedale {

KeptPageMemory::KeptPageMemory(PageMemoryStore store) : m_store(std::move(store)) {}

void KeptPageMemory::start(SiteListModel& pages, bool keeping, bool readWhole) {
    m_started = true;
    m_keeping = keeping;
    pages.setMemoryObserver(keeping ? this : nullptr);
    if (!keeping) {
        note(m_store.keepOnly({}));
        return;
    }
    const QVector<SiteItem> items = pages.items();
    QStringList texts;
    texts.reserve(items.size());
    for (const SiteItem& item : items) {
        texts << item.text;
    }
    pages.recall(m_store.load(texts));
    // The entries of a part not read may still be in the file.
    if (readWhole) {
        note(m_store.keepOnly(texts));
    }
}

void KeptPageMemory::setKeeping(SiteListModel& pages, bool keeping) {
    if (!m_started || keeping == m_keeping) {
        return;
    }
    m_keeping = keeping;
    pages.setMemoryObserver(keeping ? this : nullptr);
    if (!keeping) {
        note(m_store.keepOnly({}));
        return;
    }
    for (int position = 0; position < pages.count(); ++position) {
        const WatchedPage& page = pages.at(position);
        if (!page.memory.isEmpty()) {
            remembered(page.item().text, page.memory);
        }
    }
}

void KeptPageMemory::remembered(const QString& entryText, const ChangeMemory& memory) {
    const std::optional<QString> failure = m_store.keep(entryText, memory);
    note(failure);
    m_failing = failure.has_value(); // told again only after a write went well
}

void KeptPageMemory::forgotten(const QString& entryText) {
    note(m_store.forget(entryText));
}

void KeptPageMemory::note(const std::optional<QString>& failure) {
    if (failure && !m_failing) {
        m_failing = true;
        qCWarning(lcOrvedale).noquote() << *failure;
        Q_EMIT failed(*failure);
    }
}

} // namespace orvedale
