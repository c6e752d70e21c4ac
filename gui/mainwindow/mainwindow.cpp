/*
 * Connects the panels, the watcher and the desktop services, and keeps little state of its own.
 * Panel signals go to the watcher or to the window's slots; in the other direction the watcher
 * reads options and shows its progress through the view methods at the end, which forward to the
 * panels. Construction follows a fixed order: attach to the watcher, build the panels, set the
 * modal questions, connect, then restore the stored state. The destructor detaches from the
 * watcher, which the window does not own.
 */
#include "gui/mainwindow/mainwindow.h"

#include "common/publisher.h"
#include "gui/controls/twips.h"
#include "gui/controls/wholeframes.h"
#include "gui/dialogs/importpreviewdialog.h"
#include "gui/dialogs/pageoptionsdialog.h"
#include "gui/mainwindow/displaypanel.h"
#include "gui/mainwindow/emailpanel.h"
#include "gui/mainwindow/filepanel.h"
#include "gui/mainwindow/mainmenupanel.h"
#include "gui/mainwindow/notificationpanel.h"
#include "gui/mainwindow/siteeditor.h"
#include "gui/mainwindow/sitespanel.h"

#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QStyle>

namespace orvedale {
namespace {

// The design's outer sizes include a window frame of this size (in pixels).
constexpr int kFrameWidthPixels = 16;
// Both sizes are subtracted when the window is resized and added back when its outer size is read,
// so the two directions must change together. An outer width of 1114 pixels gives a client width
// of 1098, and 1098 + 16 reads back as 1114.
constexpr int kFrameHeightPixels = 38;

} // namespace

MainWindow::MainWindow(const MainWindowServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_watcher(services.watcher),
      m_alerts(*this,
               {services.clock, services.messages, services.soundPlayer, services.notifier}) {
    m_watcher.attach(*this, m_alerts);
    buildLayout();
    // The desktop theme's icon is preferred; the style's own warning icon stands in where the
    // theme has none.
    m_watcher.sites().setProblemDecoration(QIcon::fromTheme(
        QStringLiteral("dialog-warning"), style()->standardIcon(QStyle::SP_MessageBoxWarning)));
    m_asks.pageOptions = [this](const WatchedPage& page) -> std::optional<SiteOptions> {
        const ChangeMemory& memory = page.memory;
        // The dialog gets the baseline, or the previous memory when there is no baseline.
        // Cancelling returns nullopt, which editEntry() takes as nothing to change.
        PageOptionsDialog dialog(page.options(),
                                 memory.baseline ? memory.baseline : memory.previous,
                                 m_services.messages, this);
        return dialog.exec() == QDialog::Accepted ? std::optional(dialog.options()) : std::nullopt;
    };
    m_asks.import = [this](const ImportPlan& plan) {
        ImportPreviewDialog preview(plan, this);
        return preview.exec() == QDialog::Accepted;
    };
    // The signals are connected before restoreAtStart(), so list and panel changes made while
    // restoring already reach their slots.
    connectHandlers();
    connectPanels();
    restoreAtStart();
}

MainWindow::~MainWindow() {
    // Undoes attach() while the panels and m_alerts still exist, since the watcher was given
    // references to this window and to m_alerts.
    m_watcher.detach();
    // The QPointer turns null if the history window was already deleted elsewhere, and deleting
    // null does nothing.
    delete m_historyWindow.data();
}

void MainWindow::connectHandlers() {
    connect(m_frames.notification, &NotificationPanel::keepWatchingToggled, &m_watcher,
            &Watcher::setKeepWatching);
    SiteListModel& sites = m_watcher.sites();
    // Edits, removals, insertions and resets all lead to the same slot. It takes no arguments, so
    // Qt drops the row ranges the signals carry.
    connect(&sites, &SiteListModel::dataChanged, this, &MainWindow::followList);
    connect(&sites, &SiteListModel::rowsRemoved, this, &MainWindow::followList);
    connect(&sites, &SiteListModel::rowsInserted, this, &MainWindow::followList);
    connect(&sites, &SiteListModel::modelReset, this, &MainWindow::followList);
    connect(m_frames.mainMenu, &MainMenuPanel::showSiteClicked, this,
            &MainWindow::onShowSiteClicked);
    connect(m_frames.mainMenu, &MainMenuPanel::minimizeToTrayClicked, this,
            &MainWindow::onMinimizeToTrayClicked);
    connect(m_frames.mainMenu, &MainMenuPanel::exitConfirmed, this, &MainWindow::endProgram);
    connect(m_frames.mainMenu, &MainMenuPanel::monitoringSwitched, this,
            &MainWindow::switchMonitoring);
    connect(&m_services.trayIcon, &TrayIcon::buttonPressed, this, &MainWindow::showFromTray);
}

void MainWindow::connectPanels() {
    SitesPanel* sitesPanel = m_frames.sitesPanel;
    connect(sitesPanel, &SitesPanel::historyClicked, this, &MainWindow::showHistory);
    connect(sitesPanel, &SitesPanel::entryAdded, &m_watcher, &Watcher::save);
    connect(sitesPanel, &SitesPanel::removeWanted, this, &MainWindow::removeEntry);
    connect(sitesPanel, &SitesPanel::optionsWanted, this, &MainWindow::editEntry);
    connect(sitesPanel, &SitesPanel::importWanted, this, &MainWindow::importPages);
    connect(sitesPanel, &SitesPanel::exportWanted, this, &MainWindow::exportPages);
    connect(sitesPanel, &SitesPanel::pauseWanted, &m_watcher, &Watcher::pausePage);
    connect(sitesPanel, &SitesPanel::checkNowWanted, &m_watcher, &Watcher::checkNow);
    connect(m_frames.notification, &NotificationPanel::lowerBandToggled, this,
            &MainWindow::showLowerBand);
    connect(m_frames.notification, &NotificationPanel::emailOptionsShown, this,
            [this] { setOuterSizeTwips(outerWidthTwips(), 7215); });
    connect(m_frames.email, &EmailPanel::testEmailClicked, this, &MainWindow::sendTestEmail);
    connect(m_frames.email, &EmailPanel::stored, this, &MainWindow::keepMailPassword);
    connect(m_frames.notification, &NotificationPanel::channelsClicked, this,
            &MainWindow::openChannels);
    connect(m_frames.display, &DisplayPanel::addressFollowed, m_frames.editor,
            &SiteEditor::setShownUrl);
}

void MainWindow::restoreAtStart() {
    // Has to come first: settleMode() judges the append button by its restored state.
    restoreSettings();
    m_frames.file->settleMode();
    m_frames.notification->storeEmailChoice();

    setOuterSizeTwips(16710, 4700);
    m_frames.editor->applyScanMode();
    hideDisplay();
    m_watcher.load();
    // The password is filled in before the next step, so that step runs with whatever the keyring
    // supplied.
    restoreMailPassword();
    tellOfMissingMailPassword();
}

void MainWindow::switchMonitoring(bool on) {
    if (on) {
        m_watcher.switchOn(m_startingUnattended);
    } else {
        m_watcher.switchOff();
    }
}

void MainWindow::endProgram() {
    m_watcher.end();
    m_services.desktop.exitNow();
}

void MainWindow::showMessage(const QString& text) {
    showUserMessage(m_services.messages, text);
}

void MainWindow::notify(const QString& text) {
    m_services.notifier.notify(QLatin1String(publisher::kProductName), text);
}

void MainWindow::removeEntry(int position) {
    m_watcher.removePage(position);
    m_frames.sitesPanel->clearHighlight();
}

void MainWindow::editEntry(int position) {
    SiteListModel& sites = m_watcher.sites();
    // The dialog runs its own event loop, in which the list may change and positions may shift.
    // The key is taken beforehand, so the edit goes to the page that was shown.
    const int key = sites.keyAt(position);
    if (const std::optional<SiteOptions> edited = m_asks.pageOptions(sites.at(position))) {
        m_watcher.editPage(key, *edited);
    }
}

void MainWindow::sendTestEmail() {
    // Its failure is shown before "Test Complete!".
    if (const std::optional<QString> failure = m_watcher.sendTestMail(editorOptions())) {
        showMessage(mailFailureMessage(*failure));
    }
    showMessage(
        QStringLiteral("Test Complete! Please check your email to see if you recieved the email"));
}

void MainWindow::setOuterSizeTwips(int width, int height) {
    QVector<QRect> frames;
    // Just direct children count: a nested group box reports its geometry relative to its own
    // parent, which would mix coordinate systems.
    for (const QGroupBox* frame : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() is true for frames hidden explicitly. isVisible() would be false for every
        // frame until the window is shown, and the size set at start would then ignore them all.
        if (!frame->isHidden()) {
            frames << frame->geometry();
        }
    }
    resize(
        sizeHoldingFrames({pixels(width) - kFrameWidthPixels, pixels(height) - kFrameHeightPixels},
                          frames, devicePixelRatioF()));
}

int MainWindow::outerWidthTwips() const {
    // width() excludes the window frame, so the design's frame is added before converting to
    // twips.
    return (width() + kFrameWidthPixels) * kTwipsPerPixel;
}

int MainWindow::outerHeightTwips() const {
    return (height() + kFrameHeightPixels) * kTwipsPerPixel;
}

// What the watcher shows and reads: the panels hold it.

bool MainWindow::isMonitoringOn() const {
    return m_frames.mainMenu->isMonitoringOn();
}

void MainWindow::selectOff() {
    // If On was selected, the signal returns through switchMonitoring(false) to
    // Watcher::switchOff() before this call ends, so a watcher calling it is entered again.
    m_frames.mainMenu->selectOff();
}

QString MainWindow::waitText() const {
    return m_frames.mainMenu->waitText();
}

void MainWindow::setWaitText(const QString& text) {
    m_frames.mainMenu->setWaitText(text);
}

void MainWindow::showChecking(const WatchedPage& page) {
    m_frames.editor->showEntry(page.entry());
}

SiteOptions MainWindow::editorOptions() const {
    return m_frames.editor->options();
}

AlertOptions MainWindow::alertOptions() const {
    return m_frames.notification->alertOptions();
}

PageTextFiles MainWindow::pageTextFiles() const {
    return m_frames.file->pageTextFiles();
}

EmailSettings MainWindow::emailSettings() const {
    // Read from the widgets at each call, so mail fields changed without pressing OK already count
    // for the next mail.
    return m_frames.email->emailSettings();
}

void MainWindow::setStatus(const QString& text) {
    m_frames.mainMenu->setStatus(text);
}

} // namespace orvedale
