#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include "core/sites/siteentry.h"

namespace orvedale {

// Entries whose pages could not be read at their latest passes (while monitoring keeps
// watching through errors), by entry key: since when, why, and whether the user was told.
class UnreadablePages {
public:
    // The user hears of a page after this many failed passes in a row, not at every blip.
    static constexpr int kPassesBeforeTelling = 3;

    struct Episode {
        QDateTime since; // the first failure
        QString reason;  // the latest
        int failedPasses = 0;
        bool told = false;
    };

    // A failed read; true when the user is to be told now.
    bool failed(int entry, const QString& reason, const QDateTime& at);
    // A good read; true when the user was told that the page could not be read.
    bool read(int entry);
    void forget(int entry) { m_episodes.remove(entry); }
    void clear() { m_episodes.clear(); }

    const Episode* episode(int entry) const;
    int count() const { return int(m_episodes.size()); }

private:
    QHash<int, Episode> m_episodes;
};

// What the user is told of pages that cannot be read.
class UnreadableNotices {
public:
    virtual ~UnreadableNotices() = default;
    virtual void tellUnreadable(const SiteOptions& entry,
                                const UnreadablePages::Episode& episode) = 0;
    virtual void tellReadableAgain(const SiteOptions& entry) = 0;
    // An entry became unreadable or readable again, or hit: its mark and the tray follow.
    virtual void entriesChanged() = 0;
};

} // namespace orvedale
