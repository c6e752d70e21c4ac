#pragma once

#include "core/alerts/alertservices.h"

namespace orvedale {

// Starts Tollak from the program's folder, detached, with the argument text as one argument:
// no shell, so no character of a sound path can change the command.
class TollakLauncher final : public SoundPlayerLauncher {
public:
    explicit TollakLauncher(QString programFolder);
    bool start(const QString& argumentText) override;

private:
    QString m_program;
};

// org.freedesktop.Notifications on the session bus; nothing when there is none.
class FreedesktopNotifier final : public DesktopNotifier {
public:
    void notify(const QString& summary, const QString& body) override;
};

} // namespace orvedale
