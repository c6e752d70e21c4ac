// Hiding in the tray and coming back.
#include "gui/mainwindow.h"

#include "core/traytip.h"

#include <QLabel>
#include <QLineEdit>

namespace orvedale {

void MainWindow::refreshTray() {
    m_services.trayIcon.showIcon(trayTipText(statusLabel->text(), urlBox->text()));
}

void MainWindow::onMinimizeToTrayClicked() {
    if (!m_services.trayIcon.isAvailable()) {
        // Hidden with no tray icon, the window could never be brought back.
        showMinimized();
        showMessage(QStringLiteral("This desktop has no system tray, so Orvedale was minimized "
                                   "to the task bar instead. Monitoring goes on."));
        return;
    }
    hide();
    // A window that was never shown (a start in the tray) gets no hide event.
    m_cycle->setWatched(false);
    refreshTray();
}

// Hidden, nobody sees the count or can change the wait: the clock need not wake each second.
void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_cycle->setWatched(true);
}

void MainWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_cycle->setWatched(false);
}

void MainWindow::showFromTray() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

} // namespace orvedale
