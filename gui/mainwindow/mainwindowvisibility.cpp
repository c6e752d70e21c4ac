// Hiding in the tray and coming back.
#include "gui/mainwindow/mainwindow.h"

#include "common/publisher.h"
#include "core/traytip.h"
#include "gui/mainwindow/mainmenupanel.h"
#include "gui/mainwindow/siteeditor.h"
#include "web/webengine.h"

#include <QTimer>

namespace orvedale {
namespace {

constexpr int kPrepareEngineAfterMilliseconds = 1000;

} // namespace

void MainWindow::refreshTray() {
    const int unreadable = m_watcher.sites().unreadableCount();
    const int paused = m_watcher.sites().pausedCount();
    const QString pausedText = QStringLiteral("%1 paused").arg(paused);
    if (unreadable > 0) {
        m_services.trayIcon.showIcon(
            QStringLiteral("%1 of the watched pages cannot be read%2 - Orvedale")
                .arg(unreadable)
                .arg(paused > 0 ? QStringLiteral(", ") + pausedText : QString()));
        return;
    }
    const QString tip = trayTipText(m_frames.mainMenu->status(), m_frames.editor->shownUrl());
    m_services.trayIcon.showIcon(paused > 0 ? pausedText + QStringLiteral("; ") + tip : tip);
}

// At login the tray often comes up after the program: wait for it a while, hidden and
// monitoring meanwhile, then fall back to the task bar without a box that holds anything up.
void MainWindow::hideInTrayWhenItIsUp() {
    if (m_services.trayIcon.isAvailable()) {
        onMinimizeToTrayClicked();
        return;
    }
    m_watcher.cycle().setWatched(false);
    const QDateTime giveUp = m_services.clock.now().addSecs(kTrayWaitSeconds);
    m_trayWait = m_services.clock.createTimer();
    m_trayWait->setInterval(1000);
    connect(m_trayWait.get(), &IntervalTimer::timeout, this, [this, giveUp] {
        if (m_services.trayIcon.isAvailable()) {
            m_trayWait.reset();
            onMinimizeToTrayClicked();
        } else if (m_services.clock.now() >= giveUp) {
            m_trayWait.reset();
            showMinimized();
            m_services.notifier.notify(
                QLatin1String(publisher::kProductName),
                QStringLiteral("This desktop has no system tray, so Orvedale was minimized to "
                               "the task bar instead. Monitoring goes on."));
        }
    });
    m_trayWait->setEnabled(true);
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
    m_watcher.cycle().setWatched(false);
    refreshTray();
}

// Hidden, nobody sees the count or can change the wait: the clock need not wake each second.
void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_watcher.cycle().setWatched(true);
    if (!m_enginePrepared) {
        m_enginePrepared = true;
        // Once the window is painted and the user has it, not at the first browser read.
        QTimer::singleShot(kPrepareEngineAfterMilliseconds, this, &MainWindow::prepareEngine);
    }
}

// The engine takes a quarter of a second to start, which a list read raw never needs.
void MainWindow::prepareEngine() {
    const SiteListModel& sites = m_watcher.sites();
    for (int position = 0; position < sites.count(); ++position) {
        if (!sites.at(position).options().simpleScan) {
            if (WebEngine* engine = m_services.webEngine ? m_services.webEngine() : nullptr) {
                engine->prepare();
            }
            return;
        }
    }
}

void MainWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_watcher.cycle().setWatched(false);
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

void MainWindow::followList() {
    const SiteListModel& sites = m_watcher.sites();
    const ListCounts counts{sites.unreadableCount(), sites.pausedCount()};
    if (counts == m_listCounts) {
        return;
    }
    m_listCounts = counts;
    m_services.trayIcon.setWarning(counts.unreadable > 0);
    refreshTray();
}

} // namespace orvedale
