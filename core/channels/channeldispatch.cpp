#include "core/channels/channeldispatch.h"

#include "core/channels/channelrequests.h"
#include "core/channels/commandchannel.h"
#include "core/channels/httpdelivery.h"

#include <QPointer>

#include <utility>

namespace orvedale {
namespace {

bool isOn(const ChannelSettings& settings, ChannelId channel) {
    switch (channel) {
    case ChannelId::Ntfy:
        return settings.ntfy.on;
    case ChannelId::Webhook:
        return settings.webhook.on;
    case ChannelId::Command:
        return settings.command.on;
    }
    return false;
}

EventChoice eventsOf(const ChannelSettings& settings, ChannelId channel) {
    switch (channel) {
    case ChannelId::Ntfy:
        return settings.ntfy.events;
    case ChannelId::Webhook:
        return settings.webhook.events;
    case ChannelId::Command:
        return settings.command.events;
    }
    return 0;
}

Delivery sendHttp(const std::variant<HttpRequest, QString>& request, const StopFlag* stop) {
    if (const QString* problem = std::get_if<QString>(&request)) {
        return {false, *problem, {}};
    }
    return deliverHttp(std::get<HttpRequest>(request), stoppableSleep(stop), stop);
}

// Runs on the channel's own thread.
Delivery deliverNow(ChannelId channel, const ChannelSettings& settings, const QString& secret,
                    const ChannelEvent& event, const StopFlag* stop) {
    switch (channel) {
    case ChannelId::Ntfy:
        return sendHttp(ntfyRequest(settings.ntfy, secret, event), stop);
    case ChannelId::Webhook:
        return sendHttp(webhookRequest(settings.webhook, secret, event), stop);
    case ChannelId::Command: {
        const std::optional<QStringList> words = commandWords(settings.command.commandLine);
        if (!words) {
            return {false, QStringLiteral("the command line has an unclosed quote"), {}};
        }
        return runCommand(*words, event, std::chrono::seconds(30), stop);
    }
    }
    return {};
}

} // namespace

QString channelName(ChannelId channel) {
    switch (channel) {
    case ChannelId::Ntfy:
        return QStringLiteral("ntfy");
    case ChannelId::Webhook:
        return QStringLiteral("web hook");
    case ChannelId::Command:
        return QStringLiteral("command");
    }
    return {};
}

struct ChannelDispatch::Lane {
    QThreadPool thread;
    DeliveryAllowance allowance;
    std::unique_ptr<IntervalTimer> releaseTimer;
};

ChannelDispatch::ChannelDispatch(Clock& clock, std::function<ChannelSettings()> settings,
                                 ChannelSecret secret)
    : m_clock(clock), m_settings(std::move(settings)), m_secret(std::move(secret)),
      m_stop(std::make_shared<StopFlag>(false)) {
    for (const ChannelId channel : kChannels) {
        auto lane = std::make_unique<Lane>();
        lane->thread.setMaxThreadCount(1); // in order, one at a time
        lane->releaseTimer = m_clock.createTimer();
        connect(lane->releaseTimer.get(), &IntervalTimer::timeout, this,
                [this, channel] { releaseHeld(channel); });
        m_lanes[size_t(channel)] = std::move(lane);
    }
}

ChannelDispatch::~ChannelDispatch() {
    // Deliveries under way give up, so that closing never waits for a slow server.
    m_stop->store(true);
    for (const std::unique_ptr<Lane>& lane : m_lanes) {
        lane->thread.clear();
        lane->thread.waitForDone();
    }
}

void ChannelDispatch::send(const ChannelEvent& event) {
    const ChannelSettings settings = m_settings();
    for (const ChannelId channel : kChannels) {
        if (!isOn(settings, channel) || !receives(eventsOf(settings, channel), event.kind)) {
            continue;
        }
        Lane& lane = *m_lanes[size_t(channel)];
        if (const std::optional<ChannelEvent> admitted =
                lane.allowance.admit(event, m_clock.now())) {
            deliver(channel, settings, m_secret(channel), *admitted, false);
        }
        armRelease(lane);
    }
}

void ChannelDispatch::releaseHeld(ChannelId channel) {
    Lane& lane = *m_lanes[size_t(channel)];
    lane.releaseTimer->setEnabled(false);
    const ChannelSettings settings = m_settings();
    if (const std::optional<ChannelEvent> held = lane.allowance.release(m_clock.now())) {
        if (isOn(settings, channel)) {
            deliver(channel, settings, m_secret(channel), *held, false);
        }
    } else {
        armRelease(lane);
    }
}

// Wakes the lane when what it holds may go.
void ChannelDispatch::armRelease(Lane& lane) {
    if (const std::optional<QDateTime> at = lane.allowance.nextRelease()) {
        lane.releaseTimer->setInterval(int(std::max<qint64>(m_clock.now().msecsTo(*at), 0)));
        lane.releaseTimer->setEnabled(true);
    }
}

void ChannelDispatch::test(ChannelId channel, const ChannelSettings& settings,
                           const QString& secret) {
    deliver(channel, settings, secret, testEvent(m_clock.now()), true);
}

// The secret is read on the window's thread, where its store lives.
void ChannelDispatch::deliver(ChannelId channel, const ChannelSettings& settings,
                              const QString& secret, const ChannelEvent& event, bool test) {
    m_lanes[size_t(channel)]->thread.start([self = QPointer<ChannelDispatch>(this), stop = m_stop,
                                            channel, settings, secret, event, test] {
        const Delivery delivery = deliverNow(channel, settings, secret, event, stop.get());
        if (stop->load()) {
            return;
        }
        QMetaObject::invokeMethod(
            self,
            [self, channel, event, delivery, test] {
                if (!self) {
                    return;
                }
                if (test) {
                    Q_EMIT self->tested(channel, delivery);
                } else {
                    Q_EMIT self->delivered(channel, event, delivery);
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace orvedale
