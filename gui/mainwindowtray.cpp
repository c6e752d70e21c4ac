// Hiding in the tray and coming back.
#include "gui/mainwindow.h"

#include "common/publisher.h"
#include "core/datetimetext.h"
#include "core/traytip.h"
#include "gui/mainmenupanel.h"
#include "gui/siteeditor.h"
#include "web/webengine.h"

#include <QTimer>

namespace orvedale {
namespace {

constexpr int kPrepareEngineAfterMilliseconds = 1000;

} // namespace

void MainWindow::refreshTray() {
    const int unreadable = m_sites.unreadableCount();
    const int paused = m_sites.pausedCount();
    const QString pausedText = QStringLiteral("%1 paused").arg(paused);
    if (unreadable > 0) {
        m_services.trayIcon.showIcon(
            QStringLiteral("%1 of the watched pages cannot be read%2 - Orvedale")
                .arg(unreadable)
                .arg(paused > 0 ? QStringLiteral(", ") + pausedText : QString()));
        return;
    }
    const QString tip = trayTipText(m_mainMenu->status(), m_editor->shownUrl());
    m_services.trayIcon.showIcon(paused > 0 ? pausedText + QStringLiteral("; ") + tip : tip);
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
    if (!m_enginePrepared) {
        m_enginePrepared = true;
        // Once the window is painted and the user has it, not at the first browser read.
        QTimer::singleShot(kPrepareEngineAfterMilliseconds, this, &MainWindow::prepareEngine);
    }
}

// The engine takes a quarter of a second to start, which a list read raw never needs.
void MainWindow::prepareEngine() {
    for (int position = 0; position < m_sites.count(); ++position) {
        if (!m_sites.at(position).options().simpleScan) {
            if (WebEngine* engine = m_services.webEngine ? m_services.webEngine() : nullptr) {
                engine->prepare();
            }
            return;
        }
    }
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

// Pages that cannot be read while monitoring keeps watching.

void MainWindow::tellUnreadable(const SiteOptions& page, const Unreadable& spell) {
    const QString text = QStringLiteral("%1 could not be read since %2: %3")
                             .arg(page.url, dateTimeText(spell.since), spell.reason);
    m_services.notifier.notify(QLatin1String(publisher::kProductName), text);
    if (alertOptions().sendEmail) {
        emailSender().sendNotice(QStringLiteral("Orvedale: %1 cannot be read").arg(page.url), text);
    }
    m_channels.send(unreadableEvent(page, m_services.clock.now(), spell.reason));
}

void MainWindow::tellReadableAgain(const SiteOptions& page) {
    m_services.notifier.notify(QLatin1String(publisher::kProductName),
                               QStringLiteral("%1 can be read again").arg(page.url));
    m_channels.send(readableEvent(page, m_services.clock.now()));
}

void MainWindow::noteDelivery(ChannelId channel, const ChannelEvent& event,
                              const Delivery& delivery) {
    if (delivery.delivered) {
        m_failingChannels.remove(channel);
        return;
    }
    m_services.history.recordNotDelivered(
        event.page, event.time,
        QStringLiteral("Not delivered by %1: %2").arg(channelName(channel), delivery.status));
    // Once while the channel keeps failing, not at every alert.
    if (!m_failingChannels.contains(channel)) {
        m_failingChannels.insert(channel);
        setStatus(QStringLiteral("An alert of %1 was not delivered by %2: %3")
                      .arg(event.page.url, channelName(channel), delivery.status));
    }
}

void MainWindow::entriesChanged() {
    m_services.trayIcon.setWarning(m_sites.unreadableCount() > 0);
    refreshTray();
}

} // namespace orvedale
