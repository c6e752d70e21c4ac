#pragma once

#include "core/alerts/alertsequence.h"
#include "core/clock.h"
#include "core/history/changehistory.h"
#include "core/messageboxes.h"
#include "core/monitor/changetest.h"
#include "core/monitor/pagefetcher.h"
#include "core/sites/sitelistmodel.h"

#include <memory>
#include <optional>

namespace orvedale {

// What the monitoring clock needs of the program around it.
class MonitorHost {
public:
    virtual ~MonitorHost() = default;
    virtual bool isMonitoringOn() const = 0; // "On" selected
    virtual void selectOff() = 0;            // selects "Off", which stops the clock
    virtual QString waitText() const = 0;
    virtual void setWaitText(const QString& text) = 0;
    // Shows the entry being checked in the editor, as far as its fields can be read.
    virtual void showChecking(const WatchedPage& page) = 0;
    virtual AlertOptions alertOptions() const = 0;
    virtual bool isNetworkDown() const = 0;
    virtual void setStatus(const QString& text) = 0;
    // Tells a user who may be away, without a box: a desktop notification.
    virtual void notify(const QString& text) = 0;
    // The tray's tip follows the status line and the page being checked.
    virtual void refreshTray() = 0;
};

struct SiteCheckServices {
    PageFetcher& fetcher;
    ChangeTest& changeTest;
    AlertSequence& alerts;  // a hit, a page that cannot be read and its return are told there
    ChangeHistory& history; // spells of pages that could not be read, changes that did not alert
};

// The monitoring clock: counts seconds while on and, when the wait is over, checks every
// ticked page of the list in turn, with the page's own options.
class MonitorCycle {
public:
    MonitorCycle(MonitorHost& host, Clock& clock, MessageBoxes& messages, SiteListModel& pages,
                 SiteCheckServices services);

    // "On" selected; unattended (by a start of the program, not a click), a short wait is told
    // in a notification instead of asked about.
    void start(bool unattended = false);
    void stop(); // "Off" selected
    // `seconds` of the clock: one a wake while the count is watched, more while it is not.
    void tick(qint64 seconds = 1);
    // Whether anyone can see the count or change the wait (the main window shown). Unwatched,
    // the clock wakes only when a pass is due; passes begin when the ticks would begin them.
    void setWatched(bool watched);
    // Reads and tests one page at once, as a pass would, whatever its schedule and also while
    // monitoring is off.
    void checkNow(int key);

    qint64 tickCounter() const { return m_tickCounter; }
    bool isTimerEnabled() const { return m_timer->isEnabled(); }
    bool isPassRunning() const { return m_passRunning; }

private:
    void runPass(int& statement);
    void readDuePages(int& statement);
    void checkNowQueued();
    bool checkPage(int position, int& statement, bool checkingNow);
    // What one page check reads and decides with; Keep watching is read once for it.
    struct Check {
        int entry;
        SiteOptions options;
        bool keepWatching;
    };
    std::optional<FetchResult> fetch(const Check& check, QString& failure);
    bool test(const Check& check, const QString& text, QString& failure);
    void noteReadable(const Check& check);
    void noteUnreadable(const Check& check, const QString& reason);
    void recordNotAlerted(const SiteOptions& options, const HitTexts& texts, const QString& reason);
    void reenableTimer();
    qint64 secondsToNextWake() const;
    void showMessage(const QString& text);

    MonitorHost& m_host;
    Clock& m_clock;
    MessageBoxes& m_messages;
    SiteListModel& m_pages;
    SiteCheckServices m_services;
    std::unique_ptr<IntervalTimer> m_timer;
    qint64 m_tickCounter = 0;
    bool m_passRunning = false;
    QVector<int> m_checkNowKeys; // asked for while a pass was under way
    bool m_watched = true;
    qint64 m_secondsThisWake = 1; // what the timer's next wake stands for
    QDateTime m_armedAt;          // when the timer was started for it
};

} // namespace orvedale
