/*
 * Offers one tick that says whether the mail password is to be remembered, and takes it back when
 * the keyring cannot serve. The password itself does not pass through here; remember() only
 * reports the tick.
 */
#include "gui/dialogs/mailpasswordform.h"

#include "common/publisher.h"
#include "gui/controls/formrows.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace orvedale {

MailPasswordForm::MailPasswordForm(bool remember, KeyringProblem keyringProblem,
                                   MessageBoxes& messages, QWidget* parent)
    : QWidget(parent), m_keyringProblem(std::move(keyringProblem)), m_messages(messages) {
    auto* layout = new QVBoxLayout(this);
    m_rememberBox = captioned<QCheckBox>("&Remember the password in the desktop keyring", this);
    m_rememberBox->setObjectName(QStringLiteral("CheckRememberPassword"));
    // Set before the signal is connected, so opening the dialog with the tick on neither asks the
    // keyring nor shows a message.
    m_rememberBox->setChecked(remember);
    layout->addWidget(m_rememberBox);
    auto* note = new QLabel(
        utf8("The SMTP password is typed in Email Options, below the main window. Ticked, it is "
             "kept in the desktop keyring, never in a file, and is there again after every "
             "start, so that mail that needs a login goes out after a restart too. Not ticked, "
             "it is kept only until Orvedale closes."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
    connect(m_rememberBox, &QCheckBox::toggled, this, &MailPasswordForm::refuseWithoutKeyring);
}

bool MailPasswordForm::remember() const {
    return m_rememberBox->isChecked();
}

// Nothing is ever kept elsewhere, so without a keyring the tick cannot hold.
void MailPasswordForm::refuseWithoutKeyring(bool ticked) {
    // Also ends the second call, made when the tick is cleared below.
    if (!ticked) {
        return;
    }
    // Asked anew at each tick, so a keyring that has become usable since the last try is accepted.
    if (const std::optional<QString> problem = m_keyringProblem()) {
        // Cleared before the message, so the form already shows the true state while the box is
        // open.
        m_rememberBox->setChecked(false);
        m_messages.showMessage(utf8("The password cannot be remembered: ") + *problem +
                                   utf8(". It is kept only until Orvedale closes, and stored "
                                        "nowhere else."),
                               QLatin1String(publisher::kApplicationTitle));
    }
}

} // namespace orvedale
