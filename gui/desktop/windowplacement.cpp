#include "gui/desktop/windowplacement.h"

#include <QWidget>

namespace orvedale {

void setTopMost(QWidget* window, bool onTop) {
    const QRect place = window->geometry();
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides the window; bring it back where it was.
    if (visible) {
        window->setGeometry(place);
        window->show();
    }
    window->raise();
    window->activateWindow();
}

} // namespace orvedale
