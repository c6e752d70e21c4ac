#include "gui/channelsdialog.h"
#include "gui/mainwindow.h"

namespace orvedale {

void MainWindow::openChannels() {
    ChannelsDialog dialog(readChannelSettings(m_services.settings), m_ntfySecret,
                          m_services.messages, this);
    connect(&dialog, &ChannelsDialog::testWanted, this, [this, &dialog](ChannelId channel) {
        m_channels.test(channel, dialog.settings(), dialog.ntfySecret());
    });
    const QMetaObject::Connection tested =
        connect(&m_channels, &ChannelDispatch::tested, &dialog, &ChannelsDialog::showTestResult);
    if (dialog.exec() == QDialog::Accepted) {
        writeChannelSettings(m_services.settings, dialog.settings());
        m_ntfySecret = dialog.ntfySecret();
    }
    disconnect(tested);
}

} // namespace orvedale
