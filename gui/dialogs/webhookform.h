#pragma once

#include "core/channels/channelsettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvedale {

class ChannelFoot;

// A web hook: where to, how, with which headers and body.
class WebhookForm final : public QWidget {
    Q_OBJECT
public:
    WebhookForm(const WebhookSettings& webhook, const QString& secret, QWidget* parent);

    WebhookSettings settings() const;
    // The value a header's {{secret}} stands for, as typed.
    QString secret() const;
    ChannelFoot* foot() const { return m_foot; }

private:
    void applyPreset(int item);
    void showAddressNote();

    QCheckBox* m_onBox;
    QComboBox* m_presetBox;
    QLineEdit* m_urlBox;
    QLabel* m_addressNote;
    QComboBox* m_methodBox;
    QPlainTextEdit* m_headersBox;
    QLineEdit* m_secretBox;
    QPlainTextEdit* m_bodyBox;
    ChannelFoot* m_foot;
};

} // namespace orvedale
