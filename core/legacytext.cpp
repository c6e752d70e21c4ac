#include "core/legacytext.h"

#include <QStringDecoder>

namespace orvedale {

QString fromWindows1252(QByteArrayView bytes) {
    QStringDecoder decoder("windows-1252");
    // Without ICU there is no windows-1252; Latin-1 then still keeps every byte.
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
}

} // namespace orvedale
