#include "gui/usermessage.h"

#include "common/publisher.h"

namespace orvedale {

void showUserMessage(MessageBoxes& messages, const QString& text) {
    messages.showMessage(text, QString::fromLatin1(publisher::kApplicationTitle));
}

} // namespace orvedale
