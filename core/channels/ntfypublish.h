#pragma once

#include "core/channels/channelevent.h"

#include <QByteArray>
#include <QString>

namespace orvedale {

// ntfy's message body stays under its limit of 4,096 bytes with room for the rest.
constexpr int kNtfyMessageBytes = 3800;

// ntfy's JSON publish form, POSTed to the server's root: any UTF-8 title, unlike its headers.
QByteArray ntfyPublishJson(const ChannelEvent& event, const QString& topic);

} // namespace orvedale
