/*
 * Shows one alert channel's saved settings as a form and hands back what the user made of them.
 * The constructor fills the rows, then lets the authentication choice decide which login boxes are
 * open. settings() and secret() read the controls as they stand, and the secret travels apart from
 * the settings on the way in and out.
 */
#include "gui/dialogs/ntfyform.h"

#include "gui/controls/formrows.h"
#include "gui/dialogs/channelfoot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace orvedale {

NtfyForm::NtfyForm(const NtfySettings& ntfy, const QString& secret, QWidget* parent)
    : QWidget(parent) {
    auto* form = new QFormLayout(this);
    m_onBox = captioned<QCheckBox>("Send alerts to &ntfy", this);
    m_onBox->setObjectName(QStringLiteral("CheckNtfy"));
    form->addRow(m_onBox);
    m_serverBox = labelledRow(form, "Ser&ver:", new QLineEdit(ntfy.server, this));
    m_topicBox = labelledRow(form, "To&pic:", new QLineEdit(ntfy.topic, this));
    m_authBox = labelledRow(form, "&Authentication:",
                            valueChoices<NtfyAuth>({{NtfyAuth::None, "none"},
                                                    {NtfyAuth::Token, "access token"},
                                                    {NtfyAuth::Password, "user and password"}},
                                                   this));
    choose(m_authBox, ntfy.auth);
    m_userBox = labelledRow(form, "&User:", new QLineEdit(ntfy.user, this));
    m_secretBox = labelledRow(form, "Token or pass&word:", new QLineEdit(secret, this));
    m_secretBox->setEchoMode(QLineEdit::Password);
    m_onBox->setChecked(ntfy.on);
    m_foot = new ChannelFoot(QStringLiteral("Ntfy"), ntfy.events, this);
    form->addRow(m_foot);
    // Connected only now: m_userBox and m_secretBox have no initial value in the class, so a call
    // set off by choose() above would have used pointers not yet set.
    connect(m_authBox, &QComboBox::currentIndexChanged, this, &NtfyForm::showAuthentication);
    showAuthentication();
}

// Token opens the secret alone, Password opens both boxes, None neither; a closed box keeps its
// text.
void NtfyForm::showAuthentication() {
    const auto auth = chosen<NtfyAuth>(m_authBox);
    m_userBox->setEnabled(auth == NtfyAuth::Password);
    m_secretBox->setEnabled(auth != NtfyAuth::None);
}

NtfySettings NtfyForm::settings() const {
    NtfySettings ntfy;
    ntfy.on = m_onBox->isChecked();
    ntfy.server = m_serverBox->text().trimmed();
    ntfy.topic = m_topicBox->text().trimmed();
    ntfy.auth = chosen<NtfyAuth>(m_authBox);
    ntfy.user = m_userBox->text().trimmed();
    ntfy.events = m_foot->events();
    return ntfy;
}

// Not trimmed as the other texts are, since a space can belong to a password.
QString NtfyForm::secret() const {
    return m_secretBox->text();
}

} // namespace orvedale
