// Hiding in the tray and coming back.
#include "gui/mainwindow.h"

#include "common/publisher.h"
#include "core/datetimetext.h"
#include "core/traytip.h"
#include "gui/mainmenupanel.h"
#include "gui/siteeditor.h"

namespace orvedale {

void MainWindow::refreshTray() {
    const int unreadable = m_cycle->unreadable().count();
    m_services.trayIcon.showIcon(
        unreadable == 0
            ? trayTipText(m_mainMenu->status(), m_editor->shownUrl())
            : QStringLiteral("%1 of the watched pages cannot be read - Orvedale").arg(unreadable));
}

// At login the tray often comes up after the program: wait for it a while, hidden and
// monitoring meanwhile, then fall back to the task bar without a box that holds anything up.
void MainWindow::hideInTrayWhenItIsUp() {
    if (m_services.trayIcon.isAvailable()) {
        onMinimizeToTrayClicked();
        return;
    }
    m_cycle->setWatched(false);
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

// Pages that cannot be read while monitoring keeps watching, and what each entry last saw.

void MainWindow::tellUnreadable(const SiteOptions& entry, const UnreadablePages::Episode& episode) {
    m_services.history.recordFailure({episode.since, entry, episode.reason});
    const QString& url = entry.url;
    const QString text = QStringLiteral("%1 could not be read since %2: %3")
                             .arg(url, dateTimeText(episode.since), episode.reason);
    m_services.notifier.notify(QLatin1String(publisher::kProductName), text);
    if (emailTicked()) {
        m_alerts.sendNotice(QStringLiteral("Orvedale: %1 cannot be read").arg(url), text);
    }
}

void MainWindow::tellReadableAgain(const SiteOptions& entry) {
    m_services.history.recordRecovery(entry, m_services.clock.now());
    m_services.notifier.notify(QLatin1String(publisher::kProductName),
                               QStringLiteral("%1 can be read again").arg(entry.url));
}

void MainWindow::entriesChanged() {
    const UnreadablePages& unreadable = m_cycle->unreadable();
    for (int position = 0; position < m_sites.count(); ++position) {
        const int key = m_sites.keyAt(position);
        const UnreadablePages::Episode* episode = unreadable.episode(key);
        m_sites.setProblem(key, episode ? QStringLiteral("Could not be read since %1: %2")
                                              .arg(dateTimeText(episode->since), episode->reason)
                                        : QString());
        const std::optional<QDateTime> hit = m_cycle->lastHit(key);
        m_sites.setNote(key, hit ? QStringLiteral("Last change seen at %1").arg(dateTimeText(*hit))
                                 : QString());
    }
    m_services.trayIcon.setWarning(unreadable.count() > 0);
    refreshTray();
}

} // namespace orvedale
