#pragma once

#include "core/channels/channelsettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orvedale {

class ChannelFoot;

// ntfy: the server, the topic and how to log in.
class NtfyForm final : public QWidget {
    Q_OBJECT
public:
    NtfyForm(const NtfySettings& ntfy, const QString& secret, QWidget* parent);

    NtfySettings settings() const;
    // The access token or the password, as typed.
    QString secret() const;
    ChannelFoot* foot() const { return m_foot; }

private:
    void showAuthentication();

    QCheckBox* m_onBox;
    QLineEdit* m_serverBox;
    QLineEdit* m_topicBox;
    QComboBox* m_authBox;
    QLineEdit* m_userBox;
    QLineEdit* m_secretBox;
    ChannelFoot* m_foot;
};

} // namespace orvedale
