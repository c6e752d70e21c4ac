#pragma once

namespace orvedale {

// Whether the desktop has a network for the pages: a pass that comes due while it has none
// waits instead of finding every page unreadable.
class NetworkState {
public:
    virtual ~NetworkState() = default;
    virtual bool isDown() const = 0;
};

} // namespace orvedale
