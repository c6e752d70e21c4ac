#include "alerts/alertdispatcher.h"

#include "app/datetimetext.h"
#include "app/publisher.h"
#include "app/windowplacement.h"
#include "soundplayer/launchtoken.h"

namespace orvedale {

AlertDispatcher::AlertDispatcher(AlertHost& host, AlertServices services)
    : m_host(host), m_services(services) {}

AlertDispatcher::~AlertDispatcher() {
    delete m_window;
}

void AlertDispatcher::startSoundPlayer() {
    const QString argumentText =
        m_host.soundFilePath() + QLatin1String(kTokenSeparator) + QLatin1String(kLaunchToken);
    if (!m_services.soundPlayer.start(argumentText)) {
        throw RuntimeError(QStringLiteral(
            "The sound player Tollak could not be started from the program's folder"));
    }
}

void AlertDispatcher::raiseAlert() {
    m_host.selectOff();
    if (m_host.playSoundTicked()) {
        startSoundPlayer();
    }
    if (m_host.emailTicked()) {
        m_services.email.sendEmail();
    }
    const QString text = m_host.alertUrl() + QStringLiteral(" Site Changed at ") +
                         dateTimeText(m_services.clock.now());
    const bool loading = !m_window || m_window->isUnloaded();
    if (loading) {
        m_window = new AlertWindow(m_services.clock, [this] { timerCheck(); });
        m_playerFailureReported = false;
    }
    m_window->setAlertText(text);
    if (loading) {
        m_window->centreOnScreen();
    }
    m_window->show();
    setTopMost(m_window, true);
    m_services.notifier.notify(QLatin1String(publisher::kProductName), text);
}

void AlertDispatcher::timerCheck() {
    if (!m_host.playContinuouslyTicked()) {
        return;
    }
    try {
        startSoundPlayer();
    } catch (const RuntimeError& error) {
        // Once for this window, not every two seconds.
        if (!m_playerFailureReported) {
            m_playerFailureReported = true;
            m_services.messages.showMessage(error.description(),
                                            QLatin1String(publisher::kApplicationTitle));
        }
    }
}

} // namespace orvedale
