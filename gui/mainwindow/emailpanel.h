#pragma once

#include "core/mail/smtpemailsender.h"
#include "core/settingsstore.h"

#include <QGroupBox>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvedale {

class SettingBindings;

// FrameEmail, the lower band's left: the user's SMTP server and the mail's form. Stored only
// by its OK; the password never in the settings file.
class EmailPanel final : public QGroupBox {
    Q_OBJECT
public:
    EmailPanel(SettingsStore& settings, QWidget* parent);
    ~EmailPanel() override;

    SettingBindings& settings() { return *m_settings; }
    EmailSettings emailSettings() const;
    // A password kept in the desktop keyring, filled in at start.
    void setPassword(const QString& password);

Q_SIGNALS:
    void testEmailClicked();
    // OK stored the panel's settings; the password is the window's to keep or not.
    void stored();

private:
    std::unique_ptr<SettingBindings> m_settings;
    QLineEdit* m_smtpServerBox = nullptr; // host, host:port or an SMTP URL
    QCheckBox* m_authenticateBox = nullptr;
    QLineEdit* m_userNameBox = nullptr;
    QLineEdit* m_passwordBox = nullptr;
    QLineEdit* m_emailFromBox = nullptr;
    QLineEdit* m_emailToBox = nullptr;
    QLineEdit* m_emailSubjectBox = nullptr;      // placeholders filled in when sent
    QPlainTextEdit* m_emailMessageBox = nullptr; // placeholders filled in when sent
};

} // namespace orvedale
