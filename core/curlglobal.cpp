#include "core/curlglobal.h"

#include <curl/curl.h>

#include <mutex>

namespace orvedale {

void initCurlOnce() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace orvedale
