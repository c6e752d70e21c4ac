#pragma once

#include "core/channels/channelsettings.h"
#include "core/channels/httpdelivery.h"

#include <QString>
#include <variant>

namespace orvedale {

// The header lines of a web hook, checked: each "Name: value", a name of letters, digits and
// -_. only; blank lines are left out. The reason of the first bad line, else the lines.
std::variant<QList<QByteArray>, QString> headerLines(const QString& text);

// The ntfy publish of an event; `secret` is the token or the password its authentication needs.
std::variant<HttpRequest, QString> ntfyRequest(const NtfySettings& ntfy, const QString& secret,
                                               const ChannelEvent& event);

// The web hook's request of an event: the documented JSON, or the template filled in. A header
// whose value holds {{secret}} gets `secret` there, kept in the keyring, not in the settings.
std::variant<HttpRequest, QString> webhookRequest(const WebhookSettings& webhook,
                                                  const QString& secret, const ChannelEvent& event);

} // namespace orvedale
