#pragma once

#include "core/channels/channeldispatch.h"
#include "core/messageboxes.h"
#include "gui/dialogs/mailpasswordform.h"

#include <QDialog>

namespace orvedale {

class CommandForm;
class NtfyForm;
class WebhookForm;

// "Channels": where else an alert goes, ntfy, a web hook, a command, each with Send Test. It
// shows the settings and returns them; Save refuses what no delivery could use.
class ChannelsDialog final : public QDialog {
    Q_OBJECT
public:
    // `secret` gives what each channel keeps in the keyring; `rememberPassword` whether the SMTP
    // password is kept there too.
    ChannelsDialog(const ChannelSettings& settings, const ChannelSecret& secret,
                   bool rememberPassword, KeyringProblem keyringProblem, MessageBoxes& messages,
                   QWidget* parent);

    ChannelSettings settings() const;
    bool rememberPassword() const;
    QString secret(ChannelId channel) const;
    // How Send Test of a channel went.
    void showTestResult(ChannelId channel, const Delivery& delivery);

Q_SIGNALS:
    void testWanted(ChannelId channel);

private:
    void save();
    std::optional<QString> problem() const;

    MessageBoxes& m_messages;
    NtfyForm* m_ntfy;
    WebhookForm* m_webhook;
    CommandForm* m_command;
    MailPasswordForm* m_mailPassword;
};

} // namespace orvedale
