#pragma once

#include <QtGlobal>

#include <unistd.h>

namespace orvedale::testing {

// Before the application object: the browser engine as the tests and benchmarks run it.
inline void prepareEngineEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The engine's sandbox cannot run as root.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // Only servers on 127.0.0.1 are ever contacted.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-background-networking --disable-component-update --no-proxy-server");
}

} // namespace orvedale::testing
