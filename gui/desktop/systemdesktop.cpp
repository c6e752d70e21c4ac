/*
 * Does through Qt what the program needs from the desktop: opening addresses, ending the process,
 * asking for file names and showing a tray icon. The tray part keeps a plain and a marked icon,
 * swaps them on request and turns presses into one signal.
 */
#include "gui/desktop/systemdesktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QThread>
#include <QUrl>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace orvedale {

void SystemDesktop::openInBrowser(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}

// Inside a nested event loop, such as a modal dialog's, the process stops at once. Otherwise
// exit(0) lets the main loop return and the normal clean-up run, with a limit of five seconds.
void SystemDesktop::exitNow() {
    // A pass waiting beneath would first have to run out, its waits cut short.
    if (QThread::currentThread()->loopLevel() > 1) {
        // Runs no destructors, so anything worth keeping must be written before this call.
        std::_Exit(0);
    }
    // Whatever would hang while ending is cut short.
    std::thread([] {
        // Being detached, the thread simply vanishes when the process ends sooner.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::_Exit(0);
    }).detach();
    // Not quit(): that asks the windows to close, and the main window refuses.
    QCoreApplication::exit(0);
}

QString SystemDesktop::chooseSaveFile(QWidget* parent, const QString& title,
                                      const QString& suggestedName) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Cancelling gives an empty string; the suggested name is only a starting value.
    return QFileDialog::getSaveFileName(parent, title, folder + QLatin1Char('/') + suggestedName);
}

QString SystemDesktop::chooseOpenFile(QWidget* parent, const QString& title) {
    return QFileDialog::getOpenFileName(
        parent, title, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

namespace {

QIcon withWarningSign(const QIcon& icon) {
    const QIcon sign = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QIcon marked;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap = icon.pixmap(size, size);
        QPainter painter(&pixmap);
        // The sign fills the bottom right quarter: at size 22 the corner is 11, drawn from (11,
        // 11).
        const int corner = size / 2;
        painter.drawPixmap(size - corner, size - corner, sign.pixmap(corner, corner));
        // The painter must let go of the pixmap before the icon takes a copy.
        painter.end();
        marked.addPixmap(pixmap);
    }
    return marked;
}

} // namespace

SystemTrayIcon::SystemTrayIcon(const QIcon& icon)
    : m_plain(icon), m_icon(new QSystemTrayIcon(icon, this)) {
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                // A plain click and a request for the context menu count as the same press; double
                // and middle clicks are ignored.
                if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::Context) {
                    Q_EMIT buttonPressed();
                }
            });
}

SystemTrayIcon::~SystemTrayIcon() = default;

bool SystemTrayIcon::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::setWarning(bool warning) {
    // Drawn at the first warning and reused after that.
    if (warning && m_warning.isNull()) {
        m_warning = withWarningSign(m_plain);
    }
    m_icon->setIcon(warning ? m_warning : m_plain);
}

void SystemTrayIcon::showIcon(const QString& tip) {
    // show() does nothing on an icon already visible, so hiding first makes the tray take it
    // afresh.
    m_icon->hide();
    m_icon->setToolTip(tip);
    m_icon->show();
}

} // namespace orvedale
