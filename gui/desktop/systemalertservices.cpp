/*
 * Hands an alert to two helpers outside the process: a detached player program and the desktop's
 * notification service on D-Bus. Neither call waits for the outcome.
 */
#include "gui/desktop/systemalertservices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QVariantMap>

#include <utility>

namespace orvedale {

TollakLauncher::TollakLauncher(QString programFolder)
    : m_program(std::move(programFolder) + QStringLiteral("/Tollak")) {}

bool TollakLauncher::start(const QString& argumentText) {
    // True means only that the process was started; a failure while it plays is not reported back.
    return QProcess::startDetached(m_program, {argumentText});
}

void FreedesktopNotifier::notify(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Order and types must match the Notify method: 0u replaces no earlier notification, and -1
    // leaves the expiry to the desktop.
    call << QStringLiteral("Orvedale") << 0u << QString() << summary << body << QStringList()
         << QVariantMap() << -1;
    // Fire and forget: the alert never waits on the desktop.
    bus.asyncCall(call);
}

} // namespace orvedale
