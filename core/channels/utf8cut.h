#pragma once

#include <QByteArray>
#include <QString>

namespace orvedale {

// The UTF-8 of a text, at most `maxBytes` long, cut where a character begins.
QByteArray cutUtf8(const QString& text, qsizetype maxBytes);

} // namespace orvedale
