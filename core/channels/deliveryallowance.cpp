#include "core/channels/deliveryallowance.h"

namespace orvedale {
namespace {

constexpr qint64 kHourMs = 3600 * 1000;

} // namespace

bool DeliveryAllowance::mayGo(const QDateTime& now) {
    while (!m_sent.empty() && m_sent.front().msecsTo(now) >= kHourMs) {
        m_sent.pop_front();
    }
    if (int(m_sent.size()) >= kPerHour) {
        return false;
    }
    m_sent.push_back(now);
    return true;
}

ChannelEvent DeliveryAllowance::folded() const {
    ChannelEvent event = *m_latestHeld;
    if (m_held > 1) {
        event.summary = QStringLiteral("and %1 more alerts held back for the hourly limit; the "
                                       "latest: %2")
                            .arg(m_held - 1)
                            .arg(event.summary);
    }
    return event;
}

std::optional<ChannelEvent> DeliveryAllowance::admit(const ChannelEvent& event,
                                                     const QDateTime& now) {
    if (!m_latestHeld) {
        if (mayGo(now)) {
            return event;
        }
    }
    m_latestHeld = event;
    ++m_held;
    return release(now);
}

std::optional<ChannelEvent> DeliveryAllowance::release(const QDateTime& now) {
    if (!m_latestHeld || !mayGo(now)) {
        return std::nullopt;
    }
    const ChannelEvent message = folded();
    m_latestHeld.reset();
    m_held = 0;
    return message;
}

std::optional<QDateTime> DeliveryAllowance::nextRelease() const {
    if (!m_latestHeld) {
        return std::nullopt;
    }
    // Held only while the hour is full, so it has a first delivery.
    return m_sent.front().addMSecs(kHourMs);
}

} // namespace orvedale
