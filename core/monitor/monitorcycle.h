#pragma once

#include "core/clock.h"
#include "core/messageboxes.h"
#include "core/monitor/sitecheck.h"
#include "core/monitor/unreadablepages.h"

#include <QHash>

#include <memory>
#include <optional>

namespace orvedale {

// What the monitoring clock needs of the main window.
class MonitorHost {
public:
    virtual ~MonitorHost() = default;
    virtual bool isMonitoringOn() const = 0; // "On" selected
    virtual void selectOff() = 0;            // selects "Off", which stops the clock
    virtual QString waitText() const = 0;
    virtual void setWaitText(const QString& text) = 0;
    virtual int siteCount() const = 0;
    virtual bool isSiteTicked(int position) const = 0;
    // The entry's key (see SiteListModel), and whether the entry with a key is still listed.
    virtual int siteKey(int position) const = 0;
    virtual bool isSiteListed(int key) const = 0;
    // Loads the entry into the editor controls; throws RuntimeError for a bad entry.
    virtual void loadSite(int position) = 0;
    virtual SiteOptions editorOptions() const = 0;
    virtual bool playSoundTicked() const = 0;
    // "Keep watching after alerts and errors"
    virtual bool keepWatchingTicked() const = 0;
    virtual bool isNetworkDown() const = 0;
    virtual QString soundFilePath() const = 0;
    virtual void setStatus(const QString& text) = 0;
};

struct SiteCheckServices {
    PageFetcher& fetcher;
    ChangeTest& changeTest;
    TrayRefresh& tray;
    AlertDispatch& alerts;
    UnreadableNotices& unreadable;
};

// The monitoring clock: counts seconds while on and, when the wait is over, checks every
// ticked entry of the list in turn.
class MonitorCycle {
public:
    MonitorCycle(MonitorHost& host, Clock& clock, MessageBoxes& messages,
                 SiteCheckServices services);

    void start(); // "On" selected
    void stop();  // "Off" selected
    // `seconds` of the clock: one a wake while the count is watched, more while it is not.
    void tick(qint64 seconds = 1);
    // Whether anyone can see the count or change the wait (the main window shown). Unwatched,
    // the clock wakes only when a pass is due; passes begin when the ticks would begin them.
    void setWatched(bool watched);

    qint64 tickCounter() const { return m_tickCounter; }
    bool isTimerEnabled() const { return m_timer->isEnabled(); }
    bool isPassRunning() const { return m_passRunning; }
    // What monitoring keeps of an entry beside the change test's texts: whether its page can be
    // read, and when it last hit.
    const UnreadablePages& unreadable() const { return m_unreadable; }
    std::optional<QDateTime> lastHit(int entry) const;
    void forget(int entry);
    void forgetFailures() { m_unreadable.clear(); }

private:
    void runPass(int& statement);
    std::optional<FetchResult> fetch(int entry);
    void reenableTimer();
    qint64 secondsToNextWake() const;
    void showMessage(const QString& text);

    MonitorHost& m_host;
    Clock& m_clock;
    MessageBoxes& m_messages;
    SiteCheckServices m_services;
    std::unique_ptr<IntervalTimer> m_timer;
    qint64 m_tickCounter = 0;
    bool m_passRunning = false;
    UnreadablePages m_unreadable;
    QHash<int, QDateTime> m_lastHits; // by entry key
    bool m_watched = true;
    qint64 m_secondsThisWake = 1; // what the timer's next wake stands for
    QDateTime m_armedAt;          // when the timer was started for it
};

} // namespace orvedale
