#include "gui/windows/alertwindows.h"

#include "common/publisher.h"
#include "gui/desktop/windowplacement.h"

namespace orvedale {

AlertWindows::AlertWindows(AlertWindowHost& host, AlertViewServices services)
    : m_host(host), m_services(services) {}

AlertWindows::~AlertWindows() {
    delete m_window;
    delete m_changesWindow;
}

// Once for an alert window, not at every repeat.
void AlertWindows::reportPlayerFailure() {
    if (!m_playerFailureReported) {
        m_playerFailureReported = true;
        m_services.messages.showMessage(
            QStringLiteral("The sound player Tollak could not be started from the program's "
                           "folder"),
            QLatin1String(publisher::kApplicationTitle));
    }
}

void AlertWindows::showAlert(const ShownAlert& alert, bool soundFailed) {
    const bool loading = !m_window || m_window->isUnloaded();
    if (loading) {
        // A window closed by its OK button waits for the event loop to go; it goes now.
        delete m_window.data();
        m_window = new AlertWindow(m_services.clock, [this] { timerCheck(); });
        QObject::connect(m_window, &AlertWindow::whatChangedRequested, m_window,
                         [this] { showChanges(); });
        QObject::connect(m_window, &AlertWindow::historyRequested, m_window, [this] {
            // Opened from the alert, it must not lie under it.
            setTopMost(m_host.showHistory(), true);
        });
        m_playerFailureReported = false;
    }
    m_window->setAlertText(alert.text);
    m_latest = alert;
    m_window->setChangesAvailable(alert.change.has_value());
    if (loading) {
        m_window->centreOnScreen();
    }
    m_window->show();
    setTopMost(m_window, true);
    if (m_changesWindow && m_latest.change) {
        // An open changes window follows the newest alert and stays readable above it; the
        // alert keeps the focus.
        m_changesWindow->showChange(m_latest.url, m_latest.time, *m_latest.change);
        m_changesWindow->raise();
    }
    m_services.notifier.notify(
        QLatin1String(publisher::kProductName),
        alert.change ? alert.text + QLatin1Char('\n') + changeSummary(*alert.change) : alert.text);
    if (soundFailed) {
        reportPlayerFailure();
    }
}

void AlertWindows::showChanges() {
    if (!m_latest.change) {
        return;
    }
    if (!m_changesWindow) {
        m_changesWindow = new ChangesWindow;
        // On top as the alert is, and raised after it: above it, not under it.
        m_changesWindow->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    m_changesWindow->showChange(m_latest.url, m_latest.time, *m_latest.change);
    m_changesWindow->show();
    m_changesWindow->raise();
    m_changesWindow->activateWindow();
}

void AlertWindows::timerCheck() {
    const AlertOptions options = m_host.alertOptions();
    if (!options.playContinuously) {
        return;
    }
    if (!startSoundPlayer(m_services.soundPlayer, options.soundFilePath)) {
        reportPlayerFailure();
    }
}

} // namespace orvedale
