#include "core/monitor/unreadablepages.h"

namespace orvedale {

bool UnreadablePages::failed(int entry, const QString& reason, const QDateTime& at) {
    Episode& episode = m_episodes[entry];
    if (episode.failedPasses == 0) {
        episode.since = at;
    }
    episode.reason = reason;
    ++episode.failedPasses;
    if (episode.told || episode.failedPasses < kPassesBeforeTelling) {
        return false;
    }
    episode.told = true;
    return true;
}

bool UnreadablePages::read(int entry) {
    const auto found = m_episodes.constFind(entry);
    if (found == m_episodes.constEnd()) {
        return false;
    }
    const bool told = found->told;
    m_episodes.erase(found);
    return told;
}

const UnreadablePages::Episode* UnreadablePages::episode(int entry) const {
    const auto found = m_episodes.constFind(entry);
    return found == m_episodes.constEnd() ? nullptr : &*found;
}

} // namespace orvedale
