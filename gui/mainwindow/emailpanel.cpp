/*
 * Lays out the group of mail fields, binds seven of them to the settings store and hands their
 * current contents out as one EmailSettings value. The constructor creates the widgets first,
 * because the bindings, the connections and the placeholder rule all work on them. OK stores the
 * bound fields together and then emits stored(), while the test button just emits a signal and
 * stores nothing. The password has no binding: it is typed or comes in through setPassword(), and
 * leaves through emailSettings().
 */
#include "gui/mainwindow/emailpanel.h"

#include "gui/controls/settingbindings.h"
#include "gui/controls/twipslayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orvedale {

EmailPanel::EmailPanel(SettingsStore& settings, QWidget* parent)
    : QGroupBox(utf8("Email Options ( This information is only required if you want to be "
                     "notified by an email )"),
                parent) {
    placeFrame(this, "FrameEmail", 120, 4200, 8535, 2415);
    m_smtpServerBox =
        labelledBox(this, "TextSMTP", utf8("SMTP"), {120, 315, 1095, 255}, {1215, 270, 2895, 285});
    m_authenticateBox = control<QCheckBox>(
        this, "CheckAuth", utf8("Mail Server Requires Authentication"), 4320, 285, 4095, 255);
    m_userNameBox = labelledBox(this, "TextUserName", utf8("User Name"), {120, 675, 1095, 255},
                                {1215, 630, 2895, 285});
    m_passwordBox = labelledBox(this, "TextPassword", utf8("Password"), {4320, 675, 1095, 255},
                                {5415, 630, 3000, 285});
    m_passwordBox->setEchoMode(QLineEdit::Password);
    m_passwordBox->setToolTip(utf8("Note: PASSOWRDS are not saved for Security Reasons"));
    m_emailFromBox = labelledBox(this, "TextEmailFrom", utf8("From Email"), {120, 1035, 1095, 255},
                                 {1215, 990, 2895, 285});
    m_emailToBox = labelledBox(this, "TextEmailTo", utf8("To Email"), {4320, 1035, 1095, 255},
                               {5415, 990, 3000, 285});
    m_emailSubjectBox = labelledBox(this, "TextEmailSubject", utf8("Subject"),
                                    {120, 1395, 1095, 255}, {1215, 1350, 7200, 285});
    auto* messageLabel = control<QLabel>(this, "", utf8("Message"), 120, 1755, 1095, 255);
    m_emailMessageBox = place(new QPlainTextEdit(this), "TextMessage", 1215, 1710, 4575, 585);
    // Otherwise Tab would type a tab character into the message, and the keyboard could not move
    // on to the buttons with it.
    m_emailMessageBox->setTabChangesFocus(true);
    m_emailMessageBox->setAccessibleName(utf8("Message"));
    messageLabel->setBuddy(m_emailMessageBox);
    auto* okButton = control<QPushButton>(this, "Command4", utf8("OK"), 5895, 1710, 1095, 375);
    auto* testButton =
        control<QPushButton>(this, "Command3", utf8("Send Test Email"), 7095, 1710, 1320, 375);

    // The password is never stored here.
    using F = ValueForm;
    using W = StoredWhen;
    // W::EmailOk is the tag the OK handler passes to storeAll(). storeOnChange() is not called in
    // this panel, so an edit stays in its widget until OK is pressed.
    m_settings = std::make_unique<SettingBindings>(
        settings, std::vector<SettingBinding>{
                      {"TextSMTP", m_smtpServerBox, F::Text, W::EmailOk},
                      {"TextUserName", m_userNameBox, F::Text, W::EmailOk},
                      {"TextEmailTo", m_emailToBox, F::Text, W::EmailOk},
                      {"TextEmailFrom", m_emailFromBox, F::Text, W::EmailOk},
                      {"TextMessage", m_emailMessageBox, F::Text, W::EmailOk},
                      {"TextEmailSubject", m_emailSubjectBox, F::Text, W::EmailOk},
                      {"CheckAuth", m_authenticateBox, F::Check, W::EmailOk},
                  });
    // Storing comes before the signal, so a slot on stored() runs with the fields already written.
    connect(okButton, &QPushButton::clicked, this, [this] {
        m_settings->storeAll(StoredWhen::EmailOk);
        Q_EMIT stored();
    });
    connect(testButton, &QPushButton::clicked, this, &EmailPanel::testEmailClicked);
    // Beside the password, where it is typed: what its absence means.
    const auto showNeed = [this](bool login) {
        m_passwordBox->setPlaceholderText(login ? utf8("needed: no mail is sent without it")
                                                : QString());
    };
    connect(m_authenticateBox, &QCheckBox::toggled, this, showNeed);
    // toggled() fires on a change of state, not for the state the box already has, so the first
    // placeholder is set by hand. A later restore that ticks the box goes through the connection
    // above.
    showNeed(m_authenticateBox->isChecked());
}

// Defined here, where SettingBindings is a complete type; the header merely declares it, and
// unique_ptr needs the full type to delete it.
EmailPanel::~EmailPanel() = default;

void EmailPanel::setPassword(const QString& password) {
    m_passwordBox->setText(password);
}

EmailSettings EmailPanel::emailSettings() const {
    // The values are matched by position, and many neighbours are plain strings, so two swapped
    // entries would still compile. The texts are passed as typed, untrimmed, whether or not OK has
    // stored them.
    return {m_smtpServerBox->text(),   m_authenticateBox->isChecked(),  m_userNameBox->text(),
            m_passwordBox->text(),     m_emailFromBox->text(),          m_emailToBox->text(),
            m_emailSubjectBox->text(), m_emailMessageBox->toPlainText()};
}

} // namespace orvedale
