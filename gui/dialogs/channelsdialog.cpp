/*
 * Gathers the channel forms and the mail password form in tabs and gives their contents back to
 * the caller. The forms hold the state: settings(), secret() and rememberPassword() read the
 * widgets at the moment of the call. Save runs problem() first and closes the dialog only when
 * nothing is refused. A test goes out as testWanted() and its result comes back through
 * showTestResult().
 */
#include "gui/dialogs/channelsdialog.h"

#include "common/publisher.h"
#include "core/channels/channelrequests.h"
#include "core/channels/commandchannel.h"
#include "gui/controls/formrows.h"
#include "gui/dialogs/channelfoot.h"
#include "gui/dialogs/commandform.h"
#include "gui/dialogs/ntfyform.h"
#include "gui/dialogs/webhookform.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvedale {

// The secret function is called only here, for ntfy and the web hook, and is not kept. The message
// boxes are kept by reference and must outlive the dialog.
ChannelsDialog::ChannelsDialog(const ChannelSettings& settings, const ChannelSecret& secret,
                               bool rememberPassword, KeyringProblem keyringProblem,
                               MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages) {
    setObjectName(QStringLiteral("FormChannels"));
    setWindowTitle(utf8("Channels"));
    setModal(true);
    m_ntfy = new NtfyForm(settings.ntfy, secret(ChannelId::Ntfy), this);
    m_webhook = new WebhookForm(settings.webhook, secret(ChannelId::Webhook), this);
    m_command = new CommandForm(settings.command, this);
    m_mailPassword =
        new MailPasswordForm(rememberPassword, std::move(keyringProblem), messages, this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TabsChannels"));
    // addTab() moves each form under the tab widget, itself a child of the dialog, so Qt deletes
    // them all together and the raw pointers need no clean-up.
    tabs->addTab(m_ntfy, utf8("ntfy"));
    tabs->addTab(m_webhook, utf8("Web hook"));
    tabs->addTab(m_command, utf8("Command"));
    tabs->addTab(m_mailPassword, utf8("Email"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* saveButton = buttons->addButton(utf8("&Save"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("CommandSave"));
    named(saveButton, utf8("Save"));
    QPushButton* cancel = buttons->addButton(utf8("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    named(cancel, utf8("Cancel"));
    // Goes to save(), not straight to accept(), so that a refused entry keeps the dialog open;
    // Cancel skips the check.
    connect(buttons, &QDialogButtonBox::accepted, this, &ChannelsDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const std::pair<ChannelFoot*, ChannelId> feet[] = {{m_ntfy->foot(), ChannelId::Ntfy},
                                                       {m_webhook->foot(), ChannelId::Webhook},
                                                       {m_command->foot(), ChannelId::Command}};
    for (const auto& [foot, channel] : feet) {
        // The captures are copies made by name, since C++17 cannot capture structured bindings
        // directly; they stay valid after the loop has ended.
        connect(foot, &ChannelFoot::testClicked, this, [this, foot = foot, channel = channel] {
            // Must come before the signal: a handler that answers at once would otherwise have its
            // result overwritten by "Sending...".
            foot->showTesting();
            Q_EMIT testWanted(channel);
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

ChannelSettings ChannelsDialog::settings() const {
    // Filled by position, so the order must follow the fields of ChannelSettings.
    return {m_ntfy->settings(), m_webhook->settings(), m_command->settings()};
}

bool ChannelsDialog::rememberPassword() const {
    return m_mailPassword->remember();
}

QString ChannelsDialog::secret(ChannelId channel) const {
    switch (channel) {
    case ChannelId::Ntfy:
        return m_ntfy->secret();
    case ChannelId::Webhook:
        return m_webhook->secret();
    // A command has no secret, so it falls through to the empty string below.
    case ChannelId::Command:
        break;
    }
    return {};
}

// The result goes to the foot of the channel tested, even if the user has since moved to another
// tab.
void ChannelsDialog::showTestResult(ChannelId channel, const Delivery& delivery) {
    switch (channel) {
    case ChannelId::Ntfy:
        m_ntfy->foot()->showResult(delivery);
        break;
    case ChannelId::Webhook:
        m_webhook->foot()->showResult(delivery);
        break;
    case ChannelId::Command:
        m_command->foot()->showResult(delivery);
        break;
    }
}

// Only a channel that is on must be whole; one that is off keeps what was typed.
std::optional<QString> ChannelsDialog::problem() const {
    // Checks what is in the forms now, in the order of the tabs, and stops at the first problem.
    // With an empty ntfy topic and a bad web hook address, both channels on, only the topic is
    // reported.
    const ChannelSettings chosen = settings();
    if (chosen.ntfy.on) {
        if (chosen.ntfy.topic.isEmpty()) {
            return utf8("ntfy needs a topic.");
        }
        if (const std::optional<QString> address = addressProblem(chosen.ntfy.server)) {
            return utf8("ntfy's server: ") + *address;
        }
    }
    if (chosen.webhook.on) {
        if (const std::optional<QString> address = addressProblem(chosen.webhook.url)) {
            return utf8("The web hook's address: ") + *address;
        }
        const auto headers = headerLines(chosen.webhook.headers);
        // The result holds either the headers or a text saying what is wrong; that text is shown
        // as it is.
        if (const QString* bad = std::get_if<QString>(&headers)) {
            return *bad;
        }
    }
    if (chosen.command.on) {
        // No value and an empty list are refused differently: the first is a quote left open, the
        // second a line without words.
        const std::optional<QStringList> words = commandWords(chosen.command.commandLine);
        if (!words) {
            return utf8("The command line has a quote that is not closed.");
        }
        if (words->isEmpty()) {
            return utf8("Enter the command to run.");
        }
    }
    return std::nullopt;
}

void ChannelsDialog::save() {
    if (const std::optional<QString> refused = problem()) {
        m_messages.showMessage(*refused, QLatin1String(publisher::kApplicationTitle));
        // Everything typed stays in the fields for correction.
        return;
    }
    accept();
}

} // namespace orvedale
