#include "common/publisher.h"
#include "gui/mainwindow/emailpanel.h"
#include "gui/mainwindow/mainwindow.h"

namespace orvedale {
namespace {

const QString kRememberKey = QStringLiteral("RememberSmtpPassword");
const QString kSecretKey = QStringLiteral("smtp");

} // namespace

bool MainWindow::remembersMailPassword() const {
    return m_services.settings.read(kRememberKey, QStringLiteral("0")) == QLatin1String("1");
}

void MainWindow::restoreMailPassword() {
    if (!remembersMailPassword()) {
        return;
    }
    const SecretStore::Read read = m_services.secrets.read(kSecretKey);
    if (read.failure) {
        const QString told =
            QStringLiteral("The SMTP password could not be read: %1.").arg(*read.failure);
        m_services.notifier.notify(QLatin1String(publisher::kProductName), told);
        setStatus(told);
        return;
    }
    m_frames.email->setPassword(read.value);
}

// Without the tick the password is never stored; with it, the last one confirmed is.
void MainWindow::tellOfMissingMailPassword() {
    const EmailSettings email = m_frames.email->emailSettings();
    if (alertOptions().sendEmail && email.authenticate && email.password.isEmpty()) {
        m_services.notifier.notify(
            QLatin1String(publisher::kProductName),
            QStringLiteral("E-mail alerts need the SMTP password: type it in Email Options, or "
                           "tick \"Remember the password in the desktop keyring\" in Channels. "
                           "Until then no alert mail is sent."));
    }
}

// What is typed now goes to the keyring; false, with the user told, when it cannot.
bool MainWindow::keepTypedMailPassword() {
    const std::optional<QString> failure =
        m_services.secrets.write(kSecretKey, m_frames.email->emailSettings().password);
    if (failure) {
        showMessage(QStringLiteral("The SMTP password could not be kept: %1. It is used until "
                                   "Orvedale closes, and stored nowhere else.")
                        .arg(*failure));
    }
    return !failure;
}

// Email Options' OK: a remembered password follows what is typed.
void MainWindow::keepMailPassword() {
    if (remembersMailPassword()) {
        keepTypedMailPassword();
    }
}

// Asked before the tick is taken: the keyring may be missing or refuse to unlock.
std::optional<QString> MainWindow::mailKeyringProblem() {
    return m_services.secrets.read(kSecretKey).failure;
}

// The tick in Channels: on keeps what is typed now, off forgets what was kept.
void MainWindow::chooseToRememberMailPassword(bool remember) {
    if (remember == remembersMailPassword()) {
        return;
    }
    if (remember && !keepTypedMailPassword()) {
        return;
    }
    if (!remember) {
        if (const std::optional<QString> failure = m_services.secrets.write(kSecretKey, {})) {
            showMessage(QStringLiteral("The SMTP password could not be removed from the "
                                       "keyring: %1. It is no longer read from there.")
                            .arg(*failure));
        }
    }
    m_services.settings.write(kRememberKey, QLatin1String(remember ? "1" : "0"));
}

} // namespace orvedale
