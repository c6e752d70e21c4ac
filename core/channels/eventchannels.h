#pragma once

namespace orvedale {

struct ChannelEvent;

// The user's own channels (ntfy, a web hook, a command): told of an event, they deliver it later,
// off the window's thread.
class EventChannels {
public:
    virtual ~EventChannels() = default;
    virtual void send(const ChannelEvent& event) = 0;
};

} // namespace orvedale
