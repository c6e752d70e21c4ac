#pragma once

#include "core/alerts/alertoptions.h"

#include <QString>

namespace orvedale {

// Starts the sound player with its argument text; false when it cannot be started.
class SoundPlayerLauncher {
public:
    virtual ~SoundPlayerLauncher() = default;
    virtual bool start(const QString& argumentText) = 0;
};

// A notification in the desktop's own notification area, where the desktop has one.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const QString& summary, const QString& body) = 0;
};

} // namespace orvedale
