#include "gui/channelsdialog.h"
#include "gui/mainwindow.h"

namespace orvedale {
namespace {

const QString kNtfySecretKey = QStringLiteral("ntfy");

} // namespace

QString MainWindow::ntfySecret() {
    if (!m_ntfySecret) {
        // A keyring that cannot be read now may be unlocked later: asked again next time.
        const SecretStore::Read read = m_services.secrets.read(kNtfySecretKey);
        if (read.failure) {
            return {};
        }
        m_ntfySecret = read.value;
    }
    return *m_ntfySecret;
}

void MainWindow::openChannels() {
    ChannelsDialog dialog(readChannelSettings(m_services.settings), ntfySecret(),
                          m_services.messages, this);
    connect(&dialog, &ChannelsDialog::testWanted, this, [this, &dialog](ChannelId channel) {
        m_channels.test(channel, dialog.settings(), dialog.ntfySecret());
    });
    const QMetaObject::Connection tested =
        connect(&m_channels, &ChannelDispatch::tested, &dialog, &ChannelsDialog::showTestResult);
    if (dialog.exec() == QDialog::Accepted) {
        writeChannelSettings(m_services.settings, dialog.settings());
        const QString secret = dialog.ntfySecret();
        if (secret != ntfySecret()) {
            if (const std::optional<QString> failure =
                    m_services.secrets.write(kNtfySecretKey, secret)) {
                showMessage(QStringLiteral("ntfy's token or password could not be kept: %1. It "
                                           "is used until Orvedale closes, and stored nowhere "
                                           "else.")
                                .arg(*failure));
            }
            m_ntfySecret = secret;
        }
    }
    disconnect(tested);
}

} // namespace orvedale
