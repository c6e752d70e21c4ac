#pragma once

#include "core/messageboxes.h"

namespace orvedale {

// A message box of the main window's, with the application's title.
void showUserMessage(MessageBoxes& messages, const QString& text);

} // namespace orvedale
