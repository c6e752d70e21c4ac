#pragma once

#include "core/channels/channelsettings.h"
#include "core/channels/delivery.h"
#include "core/channels/deliveryallowance.h"
#include "core/channels/eventchannels.h"
#include "core/clock.h"

#include <QObject>
#include <QThreadPool>

#include <array>
#include <functional>
#include <memory>

namespace orvedale {

enum class ChannelId { Ntfy, Webhook, Command };
constexpr std::array<ChannelId, 3> kChannels = {ChannelId::Ntfy, ChannelId::Webhook,
                                                ChannelId::Command};

// "ntfy", "web hook", "command": as the status line and the history name it.
QString channelName(ChannelId channel);

// The secret a channel's request needs (ntfy's token or password, the web hook's secret header
// value), from wherever it is kept.
using ChannelSecret = std::function<QString(ChannelId)>;

// Hands events to the channels that are on and receive them. Each channel delivers on a thread
// of its own, one event after the other, so that neither the sound nor the alert window waits,
// and a slow channel holds up no other.
class ChannelDispatch final : public QObject, public EventChannels {
    Q_OBJECT
public:
    ChannelDispatch(Clock& clock, std::function<ChannelSettings()> settings, ChannelSecret secret);
    ~ChannelDispatch() override;

    // Returns at once; each result comes by `delivered`.
    void send(const ChannelEvent& event) override;
    // Send Test of one channel with the settings and secret as the window holds them, on or
    // not, outside the hourly limit; the result comes by `tested`.
    void test(ChannelId channel, const ChannelSettings& settings, const QString& secret);

Q_SIGNALS:
    void delivered(ChannelId channel, const ChannelEvent& event, const Delivery& delivery);
    void tested(ChannelId channel, const Delivery& delivery);

private:
    struct Lane;
    void deliver(ChannelId channel, const ChannelSettings& settings, const QString& secret,
                 const ChannelEvent& event, bool test);
    void releaseHeld(ChannelId channel);
    void armRelease(Lane& lane);

    Clock& m_clock;
    std::function<ChannelSettings()> m_settings;
    ChannelSecret m_secret;
    std::shared_ptr<StopFlag> m_stop;
    std::array<std::unique_ptr<Lane>, kChannels.size()> m_lanes;
};

} // namespace orvedale
