// The change history's window, one at a time, from the main window or the alert.
#include "gui/mainwindow/mainwindow.h"

namespace orvedale {

QWidget* MainWindow::showHistory() {
    if (!m_historyWindow) {
        // A window of its own: it stays when the main window goes to the tray.
        m_historyWindow = new HistoryWindow(m_services.history, m_services.settings,
                                            m_services.desktop, m_services.messages);
    }
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
    return m_historyWindow;
}

} // namespace orvedale
