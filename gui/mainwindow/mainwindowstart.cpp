// How the window comes up at start, and what a later start of the program asks of it.
#include "gui/mainwindow/mainwindow.h"

#include "gui/mainwindow/mainmenupanel.h"

#include <QScopedValueRollback>
#include <QTimer>

namespace orvedale {

void MainWindow::showAtStart(bool inTray, bool monitoring) {
    if (inTray) {
        hideInTrayWhenItIsUp();
    } else {
        show();
    }
    if (monitoring) {
        QTimer::singleShot(0, this, &MainWindow::switchMonitoringOn);
    }
}

bool MainWindow::answerLaterStart(bool bringForward, bool monitoring) {
    if (bringForward) {
        showFromTray();
    }
    // After the answer: On may ask its questions, and the later start does not wait for them.
    if (monitoring) {
        QTimer::singleShot(0, this, &MainWindow::switchMonitoringOn);
    }
    return isVisible() && !isMinimized();
}

void MainWindow::switchMonitoringOn() {
    const QScopedValueRollback<bool> unattended(m_startingUnattended, true);
    m_frames.mainMenu->clickOn();
}

} // namespace orvedale
