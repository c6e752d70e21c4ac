/*
 * Joins the panels, the site list, its file and the monitoring cycle into one running program. The
 * constructor builds the layout, connects the panels' signals and then restores the settings, the
 * list and the mail password. User actions arrive as signals, and those that change an entry in
 * m_sites go on to saveSiteFile(); checks and alerts call back through the host interfaces,
 * several of which pass the question on to a panel. Switching monitoring on starts the cycle only
 * once holdSiteList() has the list, and endProgram() stops it before letting the list go.
 */
#include "gui/mainwindow.h"

#include "common/publisher.h"
#include "gui/displaypanel.h"
#include "gui/emailpanel.h"
#include "gui/filepanel.h"
#include "gui/importpreviewdialog.h"
#include "gui/mainmenupanel.h"
#include "gui/notificationpanel.h"
#include "gui/pageoptionsdialog.h"
#include "gui/siteeditor.h"
#include "gui/sitespanel.h"
#include "gui/twips.h"
#include "gui/usermessage.h"
#include "gui/wholeframes.h"

#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QScopedValueRollback>
#include <QStyle>

namespace orvedale {
namespace {

// The design's outer sizes include a window frame of this size (in pixels).
constexpr int kFrameWidthPixels = 16;
constexpr int kFrameHeightPixels = 38;

} // namespace

// m_alertSequence is given m_smtp, m_alerts and m_channels, so the header must declare it after
// them. m_channelSecrets is declared after m_channels, so the secret callback must not run while
// m_channels is being built. The settings lambda captures the store itself, not the services
// struct, which the caller may drop.
MainWindow::MainWindow(const MainWindowServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_siteFile(services.siteFilePath),
      m_smtp(*this, services.clock, services.mailTransport),
      m_alerts(*this, {services.clock, services.messages, services.soundPlayer, services.notifier}),
      m_channels(
          services.clock, [&settings = services.settings] { return readChannelSettings(settings); },
          [this](ChannelId channel) { return channelSecret(channel); }),
      m_alertSequence(*this, {services.messages, services.soundPlayer,
                              services.email ? *services.email : m_smtp, services.history, m_alerts,
                              m_channels}) {
    // Made when the members it is given are complete, and declared after m_sites and
    // m_alertSequence so that it is destroyed before them.
    m_cycle = std::make_unique<MonitorCycle>(
        *this, services.clock, services.messages, m_sites,
        SiteCheckServices{services.fetcher, services.changeTest, *this, m_alertSequence, *this,
                          services.history});
    // The panel pointers start null, so the panels must be built before connectHandlers() and
    // restoreAtStart() use them.
    buildLayout();
    m_sites.setClock([&clock = services.clock] { return clock.now(); });
    m_sites.setProblemDecoration(QIcon::fromTheme(
        QStringLiteral("dialog-warning"), style()->standardIcon(QStyle::SP_MessageBoxWarning)));
    // The entry is read only before exec(), whose event loop lets monitoring go on and the list
    // change. The dialog gets the baseline when there is one, otherwise the previous state; Cancel
    // gives no options.
    m_askPageOptions = [this](const WatchedPage& page) -> std::optional<SiteOptions> {
        const ChangeMemory& memory = page.memory;
        PageOptionsDialog dialog(page.options(),
                                 memory.baseline ? memory.baseline : memory.previous,
                                 m_services.messages, this);
        return dialog.exec() == QDialog::Accepted ? std::optional(dialog.options()) : std::nullopt;
    };
    m_askImport = [this](const ImportPlan& plan) {
        ImportPreviewDialog preview(plan, this);
        return preview.exec() == QDialog::Accepted;
    };
    connectHandlers();
    restoreAtStart();
}

MainWindow::~MainWindow() {
    // The QPointer is null when the window is already gone, and deleting null does nothing.
    // Deleted here, the window goes while this object's members still exist.
    delete m_historyWindow.data();
}

void MainWindow::connectHandlers() {
    connect(m_notification, &NotificationPanel::keepWatchingToggled, this, [this](bool on) {
        m_services.pageMemory.setKeeping(m_sites, on);
        // Not keeping watching, a page that cannot be read halts monitoring: no mark stays.
        if (!on) {
            m_sites.forgetFailures();
            entriesChanged();
        }
    });
    // Monitoring goes on without it. The next check's status line takes the place of the
    // message; the notification waits for a user who is away.
    const auto keepingFailed = [this](const QString& message) {
        setStatus(message);
        m_services.notifier.notify(QLatin1String(publisher::kProductName), message);
    };
    connect(&m_services.pageMemory, &KeptPageMemory::failed, this, keepingFailed);
    connect(&m_services.readTimes, &KeptReadTimes::failed, this, keepingFailed);
    connect(&m_channels, &ChannelDispatch::delivered, this, &MainWindow::noteDelivery);
    // A mark ticked or cleared is kept, as an added or removed entry is.
    connect(&m_sites, &SiteListModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // Changes in other roles, such as an icon, write nothing to disk. Neither does an
                // empty role list, which in Qt stands for all roles.
                if (roles.contains(Qt::CheckStateRole)) {
                    saveSiteFile();
                }
            });
    connect(m_mainMenu, &MainMenuPanel::showSiteClicked, this, &MainWindow::onShowSiteClicked);
    connect(m_mainMenu, &MainMenuPanel::minimizeToTrayClicked, this,
            &MainWindow::onMinimizeToTrayClicked);
    connect(m_mainMenu, &MainMenuPanel::exitConfirmed, this, &MainWindow::endProgram);
    connect(m_mainMenu, &MainMenuPanel::monitoringSwitched, this, [this](bool on) {
        if (on) {
            if (!holdSiteList()) {
                // Off is selected before the reason is told, so the window does not show On while
                // a box waits for an answer.
                selectOff();
                // Switched on by a start, nobody may be there to answer a box.
                if (m_startingUnattended) {
                    setStatus(notWatchingReason());
                } else {
                    showMessage(notWatchingReason());
                }
                return;
            }
            m_cycle->start(m_startingUnattended);
        } else {
            m_cycle->stop();
        }
    });
    connect(m_sitesPanel, &SitesPanel::historyClicked, this, &MainWindow::showHistory);
    connect(m_sitesPanel, &SitesPanel::entryAdded, this, &MainWindow::saveSiteFile);
    connect(m_sitesPanel, &SitesPanel::removeWanted, this, &MainWindow::removeEntry);
    connect(m_sitesPanel, &SitesPanel::optionsWanted, this, &MainWindow::editEntry);
    connect(m_sitesPanel, &SitesPanel::importWanted, this, &MainWindow::importPages);
    connect(m_sitesPanel, &SitesPanel::exportWanted, this, &MainWindow::exportPages);
    connect(m_sitesPanel, &SitesPanel::pauseWanted, this, &MainWindow::pauseEntry);
    connect(m_sitesPanel, &SitesPanel::checkNowWanted, this,
            [this](int position) { m_cycle->checkNow(m_sites.keyAt(position)); });
    connect(m_notification, &NotificationPanel::lowerBandToggled, this, &MainWindow::showLowerBand);
    connect(m_notification, &NotificationPanel::emailOptionsShown, this,
            [this] { setOuterSizeTwips(outerWidthTwips(), 7215); });
    connect(m_email, &EmailPanel::testEmailClicked, this, &MainWindow::sendTestEmail);
    connect(m_email, &EmailPanel::stored, this, &MainWindow::keepMailPassword);
    connect(m_notification, &NotificationPanel::channelsClicked, this, &MainWindow::openChannels);
    connect(m_display, &DisplayPanel::addressFollowed, m_editor, &SiteEditor::setShownUrl);
    connect(&m_services.trayIcon, &TrayIcon::buttonPressed, this, &MainWindow::showFromTray);
}

// Settings come first because later steps read them from the panels: loadSiteFile() asks the
// notification panel whether to keep watching. The keyring is read before the user may be told of
// a missing password.
void MainWindow::restoreAtStart() {
    restoreSettings();
    m_file->settleMode();
    m_notification->storeEmailChoice();

    setOuterSizeTwips(16710, 4700);
    m_editor->applyScanMode();
    hideDisplay();
    loadSiteFile();
    restoreMailPassword();
    tellOfMissingMailPassword();
}

// A list marked in use on another computer is read twice when the user takes it over, and the
// second reading replaces the first, message included. When the user declines or the takeover
// fails, the first reading stands, and page memory is not started while the list is in use
// elsewhere.
void MainWindow::loadSiteFile() {
    SiteFile::Loaded loaded = m_siteFile.load(m_services.clock.now());
    if (!m_siteFile.otherComputer().isEmpty() && askToTakeOverList() &&
        m_siteFile.takeOverFromOtherComputer()) {
        loaded = m_siteFile.load(m_services.clock.now());
    }
    m_sites.setItems(std::move(loaded.items));
    if (!m_siteFile.inUseElsewhere()) {
        startKeepingPages(loaded.message.isEmpty());
    }
    if (!loaded.message.isEmpty()) {
        showMessage(loaded.message);
    }
}

// What its pages were compared with, and when read, is kept by the run that keeps the list.
void MainWindow::startKeepingPages(bool listReadWhole) {
    // Can run again in the same session, when the list is loaded anew or a save brings a notice,
    // so start() must bear repeated calls.
    m_services.pageMemory.start(m_sites, alertOptions().keepWatching, listReadWhole);
    m_services.readTimes.start(m_sites);
}

bool MainWindow::askToTakeOverList() {
    // Given together, the three values are filled in at one pass, so a path that itself contains
    // "%2" stays as it is. The answer alone changes nothing; the callers do the takeover.
    return m_services.messages.askYesNo(
        QStringLiteral("The site list %1 is marked in use by an Orvedale on another computer "
                       "(%2; the mark is the file %3). If no Orvedale runs there with this list "
                       "any more (the list was moved here, or the computer renamed), this one "
                       "can take the list over. Take it over?")
            .arg(QDir::toNativeSeparators(m_siteFile.path()), m_siteFile.heldBy(),
                 QDir::toNativeSeparators(m_siteFile.lockPath())),
        QString());
}

// save() gives no value on success and the text to show on failure. After an agreed takeover the
// save is tried once more, and only the last failure is shown. A refusal is not remembered here:
// the next save that fails on the mark asks again.
void MainWindow::saveSiteFile() {
    std::optional<QString> failure = m_siteFile.save(m_sites.items());
    if (failure && !m_siteFile.otherComputer().isEmpty() && askToTakeOverList() &&
        m_siteFile.takeOverFromOtherComputer()) {
        failure = m_siteFile.save(m_sites.items());
    }
    if (failure) {
        showMessage(*failure);
        return;
    }
    const QString notice = m_siteFile.takeNotice();
    if (!notice.isEmpty()) {
        startKeepingPages(false);
        showMessage(notice);
    }
}

void MainWindow::endProgram() {
    // No check may start once the list is free for another run to hold.
    m_cycle->stop();
    // Let go first: the next run, here or on another computer, takes the list without asking.
    m_siteFile.release();
    m_services.desktop.exitNow();
}

// Only the run that holds the list watches its pages, so that no change alerts twice. One that
// finds the list let go takes it over: a list not changed here is read again as the other left
// it; one changed here is saved, the other's file kept aside.
bool MainWindow::holdSiteList() {
    if (!m_siteFile.holdList()) {
        return false;
    }
    if (m_siteFile.takenOver()) {
        if (m_siteFile.unchangedHere(m_sites.items())) {
            loadSiteFile();
            setStatus(QStringLiteral("This Orvedale now keeps the site list, which the other "
                                     "Orvedale held before."));
        } else {
            saveSiteFile();
        }
    }
    return true;
}

QString MainWindow::notWatchingReason() const {
    return QStringLiteral("This Orvedale does not watch the pages while another Orvedale (%1) "
                          "holds the site list %2, so that no change alerts twice. %3")
        .arg(m_siteFile.heldBy(), QDir::toNativeSeparators(m_siteFile.path()),
             m_siteFile.whatToDo());
}

void MainWindow::showMessage(const QString& text) {
    showUserMessage(m_services.messages, text);
}

void MainWindow::removeEntry(int position) {
    m_sites.removeAt(position);
    m_sitesPanel->clearHighlight();
    entriesChanged();
    saveSiteFile();
}

void MainWindow::editEntry(int position) {
    const int key = m_sites.keyAt(position);
    const std::optional<SiteOptions> edited = m_askPageOptions(m_sites.at(position));
    // Monitoring goes on while the dialog is up: the entry is found again by its key.
    position = m_sites.positionOf(key);
    // The tests depend on their order: at() is reached only with a position that was found again.
    // Options equal to the stored entry text end here, so OK without a change touches neither
    // history nor file.
    if (!edited || position < 0 || encodeSiteEntry(*edited) == m_sites.at(position).item().text) {
        return;
    }
    if (m_sites.replaceOptions(position, *edited)) {
        m_services.history.recordOptionsChanged(*edited, m_services.clock.now());
    }
    saveSiteFile();
}

// Works on a copy of the options in which only the pause differs. Unlike editEntry(), it records
// nothing in the history itself.
void MainWindow::pauseEntry(int position, bool paused) {
    SiteOptions options = m_sites.at(position).options();
    options.schedule.paused = paused;
    m_sites.replaceOptions(position, options);
    refreshTray();
    saveSiteFile();
}

void MainWindow::sendTestEmail() {
    // No page changed: "%CHANGES%" stays empty.
    const SiteOptions editor = editorOptions();
    // While this is set, mailFailed() shows its box even with keep watching on. The former value
    // returns when the method ends.
    const QScopedValueRollback testing(m_sendingTestMail, true);
    emailSender().sendEmail({editor.url, editor.scanText, m_services.clock.now(), {}});
    showMessage(
        QStringLiteral("Test Complete! Please check your email to see if you recieved the email"));
}

void MainWindow::setOuterSizeTwips(int width, int height) {
    QVector<QRect> frames;
    // Only direct children count, since geometry() is relative to the parent and a nested frame
    // would give coordinates within another widget.
    for (const QGroupBox* frame : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        // Tested with isHidden() rather than isVisible(): before the window is first shown, as in
        // restoreAtStart(), no child counts as visible, even one that nobody has hidden.
        if (!frame->isHidden()) {
            frames << frame->geometry();
        }
    }
    resize(
        sizeHoldingFrames({pixels(width) - kFrameWidthPixels, pixels(height) - kFrameHeightPixels},
                          frames, devicePixelRatioF()));
}

int MainWindow::outerWidthTwips() const {
    // Undoes the step in setOuterSizeTwips(): 984 pixels inside count as 1000 outside, which are
    // then turned into twips.
    return (width() + kFrameWidthPixels) * kTwipsPerPixel;
}

int MainWindow::outerHeightTwips() const {
    return (height() + kFrameHeightPixels) * kTwipsPerPixel;
}

// Monitoring, alert and e-mail hosts: the panels hold what they read.

bool MainWindow::isMonitoringOn() const {
    return m_mainMenu->isMonitoringOn();
}

void MainWindow::selectOff() {
    m_mainMenu->selectOff();
}

QString MainWindow::waitText() const {
    return m_mainMenu->waitText();
}

void MainWindow::setWaitText(const QString& text) {
    m_mainMenu->setWaitText(text);
}

void MainWindow::showChecking(const WatchedPage& page) {
    m_editor->showEntry(page.entry());
}

SiteOptions MainWindow::editorOptions() const {
    return m_editor->options();
}

AlertOptions MainWindow::alertOptions() const {
    return m_notification->alertOptions();
}

PageTextFiles MainWindow::pageTextFiles() const {
    return m_file->pageTextFiles();
}

EmailSettings MainWindow::emailSettings() const {
    return m_email->emailSettings();
}

void MainWindow::mailFailed(const QString& url, const QString& text) {
    // Keeping watching, a box would hold the pass until someone comes: the user is told
    // another way, and the history keeps it beside the alert.
    if (!alertOptions().keepWatching || m_sendingTestMail) {
        // The server's own errors stand alone; a missing password is a reason, not a sentence.
        showMessage(text == QString::fromUtf8(kNoPasswordText)
                        ? QStringLiteral("E-mail not sent: ") + text
                        : text);
        return;
    }
    // simplified() turns line breaks in the error text into single spaces, so that it stays one
    // line in the status and the notification.
    const QString told = QStringLiteral("An e-mail alert was not sent: ") + text.simplified();
    m_services.notifier.notify(QLatin1String(publisher::kProductName), told);
    setStatus(told);
    // Only the address is known here, so the first entry with that address gets the record: with
    // the same address at positions 2 and 5 it goes to 2. An entry removed meanwhile matches
    // nothing, and nothing is recorded for it.
    for (int position = 0; position < m_sites.count(); ++position) {
        if (m_sites.at(position).options().url == url) {
            m_services.history.recordNotDelivered(
                m_sites.at(position).options(), m_services.clock.now(),
                QStringLiteral("Not delivered by e-mail: ") + text.simplified());
            break;
        }
    }
}

bool MainWindow::isNetworkDown() const {
    return m_services.network && m_services.network->isDown();
}

void MainWindow::setStatus(const QString& text) {
    m_mainMenu->setStatus(text);
}

void MainWindow::notify(const QString& text) {
    m_services.notifier.notify(QLatin1String(publisher::kProductName), text);
}

} // namespace orvedale
