#pragma once

class QWidget;

namespace orvedale {

// Puts a window into (or out of) the always-on-top layer, keeping its place and size, and
// activates it.
void setTopMost(QWidget* window, bool onTop);

} // namespace orvedale
