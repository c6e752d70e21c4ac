#pragma once

#include <curl/curl.h>

#include <functional>
#include <memory>

namespace orvedale {

// Runs libcurl transfers on this thread's Qt event loop: curl says which sockets and timeouts
// it waits for, the loop wakes it when they are ready. No thread of its own, and the window
// goes on meanwhile. Connections stay in its cache from one transfer to the next.
class CurlLoop {
public:
    CurlLoop();
    ~CurlLoop();
    CurlLoop(const CurlLoop&) = delete;
    CurlLoop& operator=(const CurlLoop&) = delete;

    // Runs `easy`'s transfer to its end in a local event loop. `giveUp`, asked every tenth of a
    // second, ends it early (CURLE_ABORTED_BY_CALLBACK) when it says so.
    CURLcode perform(CURL* easy, const std::function<bool()>& giveUp);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace orvedale
