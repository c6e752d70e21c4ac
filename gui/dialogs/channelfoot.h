#pragma once

#include "core/channels/channelsettings.h"
#include "core/channels/delivery.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace orvedale {

// The foot of a channel's form: the events it receives, Send Test and how the test went.
class ChannelFoot final : public QWidget {
    Q_OBJECT
public:
    ChannelFoot(const QString& channelName, EventChoice events, QWidget* parent);

    EventChoice events() const;
    void showTesting();
    void showResult(const Delivery& delivery);

Q_SIGNALS:
    void testClicked();

private:
    QCheckBox* m_changeBox;
    QCheckBox* m_unreadableBox;
    QCheckBox* m_readableBox;
    QPushButton* m_testButton;
    QLabel* m_resultLabel;
};

} // namespace orvedale
