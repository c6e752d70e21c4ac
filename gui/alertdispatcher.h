#pragma once

#include "core/alerts/alertservices.h"
#include "core/alerts/pagetextfile.h"
#include "core/changes/pagechange.h"
#include "core/clock.h"
#include "core/history/changehistory.h"
#include "core/messageboxes.h"
#include "core/monitor/sitecheck.h"
#include "gui/alertwindow.h"
#include "gui/changeswindow.h"

#include <QPointer>

namespace orvedale {

// What an alert reads of the main window.
class AlertHost {
public:
    virtual ~AlertHost() = default;
    virtual void selectOff() = 0;
    virtual bool keepWatchingTicked() const = 0;
    virtual SiteOptions editorOptions() const = 0; // the alert names its URL
    virtual bool playSoundTicked() const = 0;
    virtual bool playContinuouslyTicked() const = 0;
    virtual QString soundFilePath() const = 0;
    virtual bool emailTicked() const = 0;
    virtual PageTextFiles pageTextFiles() const = 0;
    virtual QWidget* showHistory() = 0; // "Change History": its window
};

struct AlertServices {
    Clock& clock;
    MessageBoxes& messages;
    SoundPlayerLauncher& soundPlayer;
    EmailSender& email;
    DesktopNotifier& notifier;
    ChangeTest& changeTest; // the texts of the hit
    ChangeHistory& history;
};

// RaiseAlert: monitoring off, the sound, what changed into the history, the e-mail, then the
// single alert window on top; its "What Changed" opens the changes of the newest alert.
class AlertDispatcher final : public AlertDispatch {
public:
    AlertDispatcher(AlertHost& host, AlertServices services);
    ~AlertDispatcher() override;

    void raiseAlert() override;
    // SendEmail for "Send Test Email": no page changed, so "%CHANGES%" stays empty.
    void sendTestEmail() { m_services.email.sendEmail({}); }
    void sendNotice(const QString& subject, const QString& text) {
        m_services.email.sendNotice(subject, text);
    }

    // The open alert window, if any.
    AlertWindow* alertWindow() const {
        return m_window && !m_window->isUnloaded() ? m_window.data() : nullptr;
    }

    // The changes window of the newest alert, if open.
    ChangesWindow* changesWindow() const { return m_changesWindow.data(); }

private:
    // False when the player cannot be started.
    bool startSoundPlayer();
    void reportPlayerFailure();
    void timerCheck();
    void savePageTexts(const QString& header, const std::optional<HitTexts>& hit);
    void showChanges();
    void record(const QDateTime& at, const SiteOptions& entry, const HitTexts& hit,
                const PageChange& change);

    AlertHost& m_host;
    AlertServices m_services;
    QPointer<AlertWindow> m_window;
    QPointer<ChangesWindow> m_changesWindow;
    struct {
        QString url;
        QString time;
        std::optional<PageChange> change; // none when the alert knows no texts
    } m_latest;
    bool m_playerFailureReported = false;
};

} // namespace orvedale
