#pragma once

namespace orvedale {

// libcurl's one-time set-up, before the first handle on any thread.
void initCurlOnce();

} // namespace orvedale
