#pragma once

#include "core/alerts/alertoptions.h"

#include <QDateTime>
#include <QString>

namespace orvedale {

struct ChannelEvent;

// Starts the sound player with its argument text; false when it cannot be started.
class SoundPlayerLauncher {
public:
    virtual ~SoundPlayerLauncher() = default;
    virtual bool start(const QString& argumentText) = 0;
};

// Sends the notification e-mail; reports its own failures and always returns.
class EmailSender {
public:
    virtual ~EmailSender() = default;
    // What the placeholders of the user's mail are filled with.
    struct Page {
        QString url;      // "%WEBPAGE%"
        QString scanText; // "%SCANTEXT%"
        QDateTime at;     // "%CHANGETIME%"
        QString changes;  // "%CHANGES%": what changed on the page, empty for a test mail
    };
    virtual void sendEmail(const Page& page) = 0;
    // A mail of Orvedale's own to the same address, not the user's form for a change.
    virtual void sendNotice(const QString& subject, const QString& text) = 0;
};

// A notification in the desktop's own notification area, where the desktop has one.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const QString& summary, const QString& body) = 0;
};

// The user's own channels (ntfy, a web hook, a command): told of an event, they deliver it later,
// off the window's thread.
class EventChannels {
public:
    virtual ~EventChannels() = default;
    virtual void send(const ChannelEvent& event) = 0;
};

} // namespace orvedale
