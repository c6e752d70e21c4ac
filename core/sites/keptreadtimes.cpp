#include "core/sites/keptreadtimes.h"

#include "core/logging.h"

#include <utility>

namespace orvedale {

KeptReadTimes::KeptReadTimes(ReadTimesStore store) : m_store(std::move(store)) {}

void KeptReadTimes::start(SiteListModel& pages) {
    QStringList texts;
    texts.reserve(pages.count());
    for (int position = 0; position < pages.count(); ++position) {
        texts << pages.at(position).item().text;
    }
    QHash<QString, QDateTime> kept = m_store.load(texts);
    for (int position = 0; position < pages.count(); ++position) {
        const WatchedPage& page = pages.at(position);
        const auto found = kept.constFind(page.item().text);
        if (found != kept.cend() && page.lastReadStart && *page.lastReadStart >= *found) {
            kept.erase(found);
        }
    }
    pages.recallReadTimes(kept);
    disconnect(m_keeping);
    m_keeping = connect(&pages, &SiteListModel::readBegun, this, [this, &pages](int key) {
        const WatchedPage* page = pages.page(key);
        if (page && page->options().schedule.interval) {
            keep(pages);
        }
    });
}

void KeptReadTimes::keep(const SiteListModel& pages) {
    QHash<QString, QDateTime> times;
    for (int position = 0; position < pages.count(); ++position) {
        const WatchedPage& page = pages.at(position);
        if (page.options().schedule.interval && page.lastReadStart) {
            times.insert(page.item().text, *page.lastReadStart);
        }
    }
    const std::optional<QString> failure = m_store.save(times);
    if (failure && !m_failing) {
        qCWarning(lcOrvedale).noquote() << *failure;
        Q_EMIT failed(*failure);
    }
    m_failing = failure.has_value();
}

} // namespace orvedale
