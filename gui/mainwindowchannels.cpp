/*
 * Runs the channels dialog and looks after the channels' secrets, which are read from the keyring
 * on first need and then held in `m_channelSecrets`. Accepting stores the settings, then the mail
 * password choice, then each changed secret; cancelling stores nothing here.
 */
#include "gui/channelsdialog.h"
#include "gui/mainwindow.h"

namespace orvedale {
namespace {

// The keyring's names; the command keeps none.
QString secretKey(ChannelId channel) {
    // Every channel but Ntfy gets "webhook", so callers must rule out Command first.
    return channel == ChannelId::Ntfy ? QStringLiteral("ntfy") : QStringLiteral("webhook");
}

} // namespace

QString MainWindow::channelSecret(ChannelId channel) {
    if (channel == ChannelId::Command) {
        return {};
    }
    std::optional<QString>& cached = m_channelSecrets[size_t(channel)];
    if (!cached) {
        // A keyring that cannot be read now may be unlocked later: asked again next time.
        const SecretStore::Read read = m_services.secrets.read(secretKey(channel));
        if (read.failure) {
            return {};
        }
        cached = read.value;
    }
    return *cached;
}

void MainWindow::openChannels() {
    ChannelsDialog dialog(
        readChannelSettings(m_services.settings),
        [this](ChannelId channel) { return channelSecret(channel); }, remembersMailPassword(),
        [this] { return mailKeyringProblem(); }, m_services.messages, this);
    connect(&dialog, &ChannelsDialog::testWanted, this, [this, &dialog](ChannelId channel) {
        // Tests what the dialog holds now, before anything is stored.
        m_channels.test(channel, dialog.settings(), dialog.secret(channel));
    });
    const QMetaObject::Connection tested =
        connect(&m_channels, &ChannelDispatch::tested, &dialog, &ChannelsDialog::showTestResult);
    if (dialog.exec() == QDialog::Accepted) {
        writeChannelSettings(m_services.settings, dialog.settings());
        chooseToRememberMailPassword(dialog.rememberPassword());
        for (const ChannelId channel : {ChannelId::Ntfy, ChannelId::Webhook}) {
            const QString secret = dialog.secret(channel);
            // When the keyring could not be read, channelSecret() gives an empty string, so a box
            // left empty is skipped and the stored secret is not overwritten.
            if (secret == channelSecret(channel)) {
                continue;
            }
            if (const std::optional<QString> failure =
                    m_services.secrets.write(secretKey(channel), secret)) {
                showMessage(QStringLiteral("%1's secret could not be kept: %2. It is used "
                                           "until Orvedale closes, and stored nowhere else.")
                                .arg(channelName(channel), *failure));
            }
            // Set even after a failed write, so the new secret holds for this session.
            m_channelSecrets[size_t(channel)] = secret;
        }
    }
    disconnect(tested);
}

} // namespace orvedale
