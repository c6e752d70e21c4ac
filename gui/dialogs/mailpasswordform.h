#pragma once

#include "core/messageboxes.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;

namespace orvedale {

// Why the keyring cannot keep a secret now, if it cannot.
using KeyringProblem = std::function<std::optional<QString>()>;

// Whether the SMTP password typed in Email Options is kept in the desktop keyring. The e-mail
// panel has no free row for the tick, so it lives with the other ways an alert goes.
class MailPasswordForm final : public QWidget {
    Q_OBJECT
public:
    MailPasswordForm(bool remember, KeyringProblem keyringProblem, MessageBoxes& messages,
                     QWidget* parent);

    bool remember() const;

private:
    void refuseWithoutKeyring(bool ticked);

    KeyringProblem m_keyringProblem;
    MessageBoxes& m_messages;
    QCheckBox* m_rememberBox;
};

} // namespace orvedale
