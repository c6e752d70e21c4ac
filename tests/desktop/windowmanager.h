#pragma once

#include <QGuiApplication>
#include <QString>

namespace orvedale::testing {

// Why these tests cannot run here, or nothing when they run on X11 under a window manager
// (tests/desktop/run-under-wm.sh).
inline QString noWindowManager() {
    if (!qEnvironmentVariableIsEmpty("ORVEDALE_NO_WINDOW_MANAGER")) {
        return QStringLiteral("No window manager to test under: ") +
               qEnvironmentVariable("ORVEDALE_NO_WINDOW_MANAGER");
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return QStringLiteral("Runs on an X11 screen under a window manager "
                              "(tests/desktop/run-under-wm.sh), not on ") +
               QGuiApplication::platformName();
    }
    return {};
}

} // namespace orvedale::testing
