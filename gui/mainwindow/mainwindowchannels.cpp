/*
 * Runs the Channels dialog: it opens on the stored settings, lets a channel be tested while it is
 * up, and writes the settings, the mail password choice and the channel secrets back only when it
 * is accepted.
 */
#include "gui/dialogs/channelsdialog.h"
#include "gui/mainwindow/mainwindow.h"

namespace orvedale {

void MainWindow::openChannels() {
    ChannelsDialog dialog(
        readChannelSettings(m_services.settings),
        [this](ChannelId channel) { return m_watcher.channelSecret(channel, true); },
        remembersMailPassword(), [this] { return mailKeyringProblem(); }, m_services.messages,
        this);
    // Settings and secret come from the open dialog, so entries not yet confirmed can be tried
    // before OK.
    connect(&dialog, &ChannelsDialog::testWanted, this, [this, &dialog](ChannelId channel) {
        m_watcher.channels().test(channel, dialog.settings(), dialog.secret(channel));
    });
    const QMetaObject::Connection tested = connect(&m_watcher.channels(), &ChannelDispatch::tested,
                                                   &dialog, &ChannelsDialog::showTestResult);
    if (dialog.exec() == QDialog::Accepted) {
        writeChannelSettings(m_services.settings, dialog.settings());
        chooseToRememberMailPassword(dialog.rememberPassword());
        for (const ChannelId channel : {ChannelId::Ntfy, ChannelId::Webhook}) {
            m_watcher.keepChannelSecret(channel, dialog.secret(channel));
        }
    }
    disconnect(tested);
}

} // namespace orvedale
