#pragma once

#include "core/channels/channelevent.h"
#include "core/settingsstore.h"

#include <QString>

namespace orvedale {

// Which events a channel receives: a bit per ChannelEventKind. Send Test reaches every channel.
using EventChoice = unsigned;
constexpr EventChoice kEveryEvent = 0x7;
EventChoice eventBit(ChannelEventKind kind);
bool receives(EventChoice events, ChannelEventKind kind);
// "change,unreadable,readable", as the settings keep it; unknown words are left out.
QString eventChoiceText(EventChoice events);
EventChoice parseEventChoice(const QString& text);

enum class NtfyAuth { None, Token, Password };

struct NtfySettings {
    bool on = false;
    QString server = QStringLiteral("https://ntfy.sh");
    QString topic;
    NtfyAuth auth = NtfyAuth::None;
    QString user;
    EventChoice events = kEveryEvent;
};

struct WebhookSettings {
    bool on = false;
    QString url;
    QString method = QStringLiteral("POST");
    QString headers; // one "Name: value" a line
    QString body;    // a template; empty: the documented JSON
    EventChoice events = kEveryEvent;
};

struct CommandSettings {
    bool on = false;
    QString commandLine;
    EventChoice events = kEveryEvent;
};

// The channels as the settings file keeps them: NtfyOn, NtfyServer, ... CommandEvents. Secrets
// are never among them.
struct ChannelSettings {
    NtfySettings ntfy;
    WebhookSettings webhook;
    CommandSettings command;
};

// A value the file does not hold, or holds in no form known, is the default.
ChannelSettings readChannelSettings(const SettingsStore& settings);
void writeChannelSettings(SettingsStore& settings, const ChannelSettings& channels);

} // namespace orvedale
