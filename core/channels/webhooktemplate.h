#pragma once

#include "core/channels/channelevent.h"

#include <QByteArray>
#include <QString>

namespace orvedale {

// A web hook's body template, sent as written with {{url}}, {{summary}}, {{added}},
// {{removed}}, {{time}} and {{event}} filled in; in a JSON body each value is escaped as the
// inside of a JSON string. A value is never read again for names: page text that holds "{{" or
// "}}" stays text.
QByteArray fillTemplate(const QString& bodyTemplate, const ChannelEvent& event, bool json);

// Whether a body of this content type (the user's Content-Type header) is JSON; without one, a
// template that is JSON once filled in is.
bool isJsonBody(const QString& contentType, const QString& bodyTemplate);

} // namespace orvedale
