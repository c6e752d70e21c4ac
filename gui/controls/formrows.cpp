/*
 * Strips every ampersand and one trailing colon, so that "&Name:" gives "Name".
 */
#include "gui/controls/formrows.h"

namespace orvedale {

QString captionName(const QString& caption) {
    QString name = caption;
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name;
}

} // namespace orvedale
