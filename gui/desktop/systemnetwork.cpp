/*
 * Judges whether the network is down from Qt's reachability and the time of the last wake. The
 * sleep signal only records that time; isDown() weighs both when asked, so no timer runs.
 */
#include "gui/desktop/systemnetwork.h"

#include <QDBusConnection>
#include <QNetworkInformation>

namespace orvedale {

SystemNetwork::SystemNetwork(const Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {
    // Without a backend instance() stays null, which isDown() takes as Unknown.
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(onPrepareForSleep(bool)));
}

bool SystemNetwork::isDown() const {
    const QNetworkInformation* information = QNetworkInformation::instance();
    const auto reachability =
        information ? information->reachability() : QNetworkInformation::Reachability::Unknown;
    if (reachability == QNetworkInformation::Reachability::Disconnected) {
        return true;
    }
    // After a wake at 12:00:00 anything short of Online counts as down; from 12:01:00 only
    // Disconnected does.
    return m_wokeAt.isValid() && m_clock.now() < m_wokeAt.addSecs(kWakeWaitSeconds) &&
           reachability != QNetworkInformation::Reachability::Online;
}

void SystemNetwork::onPrepareForSleep(bool goingToSleep) {
    // The signal comes with true before sleep and false after it.
    if (!goingToSleep) {
        m_wokeAt = m_clock.now();
    }
}

} // namespace orvedale
