#include "core/channels/channelsettings.h"

#include "core/valueforms.h"

#include <QStringList>

namespace orvedale {
namespace {

constexpr ChannelEventKind kChosenKinds[] = {ChannelEventKind::Change, ChannelEventKind::Unreadable,
                                             ChannelEventKind::Readable};

bool readCheck(const SettingsStore& settings, const char* key, bool fallback) {
    return parseCheck(settings.read(QLatin1String(key), QString())).value_or(fallback);
}

QString readText(const SettingsStore& settings, const char* key, const QString& fallback) {
    return settings.read(QLatin1String(key), fallback);
}

EventChoice readEvents(const SettingsStore& settings, const char* key) {
    const QString text = settings.read(QLatin1String(key), eventChoiceText(kEveryEvent));
    return parseEventChoice(text);
}

const QString kAuthNames[] = {QStringLiteral("none"), QStringLiteral("token"),
                              QStringLiteral("password")};

} // namespace

EventChoice eventBit(ChannelEventKind kind) {
    return EventChoice(1) << int(kind);
}

bool receives(EventChoice events, ChannelEventKind kind) {
    return kind == ChannelEventKind::Test || (events & eventBit(kind)) != 0;
}

QString eventChoiceText(EventChoice events) {
    QStringList words;
    for (const ChannelEventKind kind : kChosenKinds) {
        if (events & eventBit(kind)) {
            words << eventName(kind);
        }
    }
    return words.join(QLatin1Char(','));
}

EventChoice parseEventChoice(const QString& text) {
    EventChoice events = 0;
    for (const QString& word : text.split(QLatin1Char(','))) {
        for (const ChannelEventKind kind : kChosenKinds) {
            if (word.trimmed().compare(eventName(kind), Qt::CaseInsensitive) == 0) {
                events |= eventBit(kind);
            }
        }
    }
    return events;
}

ChannelSettings readChannelSettings(const SettingsStore& settings) {
    const ChannelSettings defaults;
    ChannelSettings channels;
    NtfySettings& ntfy = channels.ntfy;
    ntfy.on = readCheck(settings, "NtfyOn", defaults.ntfy.on);
    ntfy.server = readText(settings, "NtfyServer", defaults.ntfy.server);
    ntfy.topic = readText(settings, "NtfyTopic", {});
    const QString auth = readText(settings, "NtfyAuth", kAuthNames[0]).trimmed().toLower();
    for (int n = 0; n < 3; ++n) {
        if (auth == kAuthNames[n]) {
            ntfy.auth = NtfyAuth(n);
        }
    }
    ntfy.user = readText(settings, "NtfyUser", {});
    ntfy.events = readEvents(settings, "NtfyEvents");

    WebhookSettings& webhook = channels.webhook;
    webhook.on = readCheck(settings, "WebhookOn", defaults.webhook.on);
    webhook.url = readText(settings, "WebhookUrl", {});
    const QString method = readText(settings, "WebhookMethod", defaults.webhook.method).toUpper();
    webhook.method = method == QLatin1String("PUT") ? method : defaults.webhook.method;
    webhook.headers = readText(settings, "WebhookHeaders", {});
    webhook.body = readText(settings, "WebhookBody", {});
    webhook.events = readEvents(settings, "WebhookEvents");

    CommandSettings& command = channels.command;
    command.on = readCheck(settings, "CommandOn", defaults.command.on);
    command.commandLine = readText(settings, "CommandLine", {});
    command.events = readEvents(settings, "CommandEvents");
    return channels;
}

void writeChannelSettings(SettingsStore& settings, const ChannelSettings& channels) {
    const auto write = [&settings](const char* key, const QString& value) {
        settings.write(QLatin1String(key), value);
    };
    write("NtfyOn", checkText(channels.ntfy.on));
    write("NtfyServer", channels.ntfy.server);
    write("NtfyTopic", channels.ntfy.topic);
    write("NtfyAuth", kAuthNames[int(channels.ntfy.auth)]);
    write("NtfyUser", channels.ntfy.user);
    write("NtfyEvents", eventChoiceText(channels.ntfy.events));
    write("WebhookOn", checkText(channels.webhook.on));
    write("WebhookUrl", channels.webhook.url);
    write("WebhookMethod", channels.webhook.method);
    write("WebhookHeaders", channels.webhook.headers);
    write("WebhookBody", channels.webhook.body);
    write("WebhookEvents", eventChoiceText(channels.webhook.events));
    write("CommandOn", checkText(channels.command.on));
    write("CommandLine", channels.command.commandLine);
    write("CommandEvents", eventChoiceText(channels.command.events));
}

} // namespace orvedale
