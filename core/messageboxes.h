#pragma once

#include "common/publisher.h"

#include <QString>

namespace orvedale {

// Every modal message of the program goes through here, so that tests can answer it.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // OK only.
    virtual void showMessage(const QString& text, const QString& title) = 0;
    // Yes and No; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
};

// A message box of the main window's, with the application's title.
inline void showUserMessage(MessageBoxes& messages, const QString& text) {
    messages.showMessage(text, QString::fromLatin1(publisher::kApplicationTitle));
}

} // namespace orvedale
