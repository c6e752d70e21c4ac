#pragma once

#include <QIcon>

namespace orvedale {

// The program's icon, as installed for the desktop (rendered from its SVG by the build). Its
// images are read when first drawn, not at start: a window that is never shown, or a platform
// that draws no icons, never decodes them.
QIcon productIcon();

} // namespace orvedale
