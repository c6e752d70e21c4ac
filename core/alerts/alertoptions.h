#pragma once

#include <QString>

namespace orvedale {

// The "Notification Options" panel: what a hit sets off, and whether monitoring goes on after.
struct AlertOptions {
    bool playSound = true;
    bool playContinuously = true;
    QString soundFilePath;
    bool sendEmail = false;
    bool keepWatching = false;
};

} // namespace orvedale
