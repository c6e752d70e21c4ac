#pragma once

#include "core/channels/channelevent.h"

#include <QDateTime>

#include <deque>
#include <optional>

namespace orvedale {

// At most 30 deliveries of a channel in any hour; what comes over is held and folded into one
// message once the hour lets another go.
class DeliveryAllowance {
public:
    static constexpr int kPerHour = 30;

    // The event itself when it may go now, or the folded message of what was held with it;
    // none when it is held.
    std::optional<ChannelEvent> admit(const ChannelEvent& event, const QDateTime& now);
    // At a later time with nothing new: the folded message when one is due and may go.
    std::optional<ChannelEvent> release(const QDateTime& now);
    // When a held message may go; none when nothing is held.
    std::optional<QDateTime> nextRelease() const;

private:
    bool mayGo(const QDateTime& now);
    ChannelEvent folded() const;

    std::deque<QDateTime> m_sent; // within the last hour
    std::optional<ChannelEvent> m_latestHeld;
    int m_held = 0;
};

} // namespace orvedale
