#pragma once

#include "core/alerts/alertsequence.h"
#include "core/clock.h"
#include "core/messageboxes.h"
#include "gui/windows/alertwindow.h"
#include "gui/windows/changeswindow.h"

#include <QPointer>

namespace orvedale {

// What the alert window reads of the main window and asks of it.
class AlertWindowHost {
public:
    virtual ~AlertWindowHost() = default;
    virtual AlertOptions alertOptions() const = 0; // its repeats follow Play Continuously
    virtual QWidget* showHistory() = 0;            // "Change History": its window
};

struct AlertViewServices {
    Clock& clock;
    MessageBoxes& messages;
    SoundPlayerLauncher& soundPlayer;
    DesktopNotifier& notifier;
};

// What the user sees of an alert, once the core has recorded it: the single alert window on
// top, which repeats the sound while it is open, and the notification; the alert's "What
// Changed" opens the changes of the newest alert.
class AlertWindows final : public AlertView {
public:
    AlertWindows(AlertWindowHost& host, AlertViewServices services);
    ~AlertWindows() override;

    void showAlert(const ShownAlert& alert, bool soundFailed) override;

    // The open alert window, if any.
    AlertWindow* alertWindow() const {
        return m_window && !m_window->isUnloaded() ? m_window.data() : nullptr;
    }

    // The changes window of the newest alert, if open.
    ChangesWindow* changesWindow() const { return m_changesWindow.data(); }

private:
    void reportPlayerFailure();
    void timerCheck();
    void showChanges();

    AlertWindowHost& m_host;
    AlertViewServices m_services;
    QPointer<AlertWindow> m_window;
    QPointer<ChangesWindow> m_changesWindow;
    ShownAlert m_latest;
    bool m_playerFailureReported = false;
};

} // namespace orvedale
