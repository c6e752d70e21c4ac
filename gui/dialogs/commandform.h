#pragma once

#include "core/channels/channelsettings.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace orvedale {

class ChannelFoot;

// A command of the user's, run at each event.
class CommandForm final : public QWidget {
    Q_OBJECT
public:
    CommandForm(const CommandSettings& command, QWidget* parent);

    CommandSettings settings() const;
    ChannelFoot* foot() const { return m_foot; }

private:
    QCheckBox* m_onBox;
    QLineEdit* m_commandBox;
    ChannelFoot* m_foot;
};

} // namespace orvedale
