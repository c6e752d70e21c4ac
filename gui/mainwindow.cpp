#include "gui/mainwindow.h"

#include "common/publisher.h"
#include "gui/settingbindings.h"
#include "gui/twips.h"
#include "gui/wholeframes.h"
#include "web/browsercontrol.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace orvedale {
namespace {

// The design's outer sizes include a window frame of this size (in pixels).
constexpr int kFrameWidthPixels = 16;
constexpr int kFrameHeightPixels = 38;

QString applicationTitle() {
    return QString::fromLatin1(publisher::kApplicationTitle);
}

} // namespace

MainWindow::MainWindow(const MainWindowServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_siteFile(services.siteFilePath),
      m_smtp(*this, services.clock, services.messages, services.mailTransport),
      m_alerts(*this, {services.clock, services.messages, services.soundPlayer, services.notifier}),
      m_alertSequence(*this, {services.messages, services.soundPlayer,
                              services.email ? *services.email : m_smtp, services.history,
                              m_alerts}) {
    m_cycle = std::make_unique<MonitorCycle>(*this, services.clock, services.messages, m_sites,
                                             SiteCheckServices{services.fetcher, services.changeTest,
                                                               *this, m_alertSequence, *this,
                                                               services.history});
    buildLayout();
    m_url = std::make_unique<HeldText>(urlBox);
    m_scanText = std::make_unique<HeldText>(scanTextBox);
    m_sites.setProblemDecoration(QIcon::fromTheme(
        QStringLiteral("dialog-warning"), style()->standardIcon(QStyle::SP_MessageBoxWarning)));
    soundFileBox->setText(
        QDir::toNativeSeparators(services.programFolder + QStringLiteral("/ding.wav")));
    bindSettings();
    connectHandlers();
    restoreAtStart();
}

MainWindow::~MainWindow() {
    delete m_historyWindow.data();
}

void MainWindow::bindSettings() {
    using F = ValueForm;
    using W = StoredWhen;
    m_settings = std::make_unique<SettingBindings>(
        m_services.settings,
        std::vector<SettingBinding>{
            {"Option4", specificTextButton, F::Option, W::ByHandler},
            {"Option3", anyChangeButton, F::Option, W::ByHandler, false},
            {"Option5", notifyIfFoundButton, F::Option, W::ByHandler},
            {"Option7", notifyIfNotFoundButton, F::Option, W::ByHandler},
            {"Text1", scanTextBox, F::Text, W::Changed},
            {"TextUrls", urlBox, F::Text, W::Changed},
            {"TextWhen", waitSecondsBox, F::Text, W::Changed},
            {"CheckSimpleType", simpleScanBox, F::Check, W::Changed},
            {"Check277", removeSpaceBox, F::Check, W::Changed},
            {"Check5777", removeCarriageReturnsBox, F::Check, W::Changed},
            {"TextSelector", selectorBox, F::Text, W::Changed},
            {"Text2", soundFileBox, F::Text, W::Changed},
            {"c2", playSoundBox, F::Check, W::Changed},
            {"c3", playContinuouslyBox, F::Check, W::Changed},
            {"OptFile1", appendToFilesButton, F::Option, W::ByHandler},
            // Before the paths: ticking a box puts the default path in, the stored one wins.
            {"CheckLog1", saveOriginalBox, F::Check, W::ByHandler},
            {"CheckLog2", saveChangedBox, F::Check, W::ByHandler},
            {"TextFile1", originalFileBox, F::Text, W::Changed},
            {"TextFile2", changedFileBox, F::Text, W::Changed},
            // The password is never stored.
            {"TextSMTP", smtpServerBox, F::Text, W::EmailOk},
            {"TextUserName", userNameBox, F::Text, W::EmailOk},
            {"TextEmailTo", emailToBox, F::Text, W::EmailOk},
            {"TextEmailFrom", emailFromBox, F::Text, W::EmailOk},
            {"TextMessage", emailMessageBox, F::Text, W::EmailOk},
            {"TextEmailSubject", emailSubjectBox, F::Text, W::EmailOk},
            {"CheckAuth", authenticateBox, F::Check, W::EmailOk},
            {"CheckEmail", sendEmailBox, F::Check, W::Changed},
            {"KeepWatching", keepWatchingBox, F::Check, W::Changed},
        });
}

void MainWindow::connectHandlers() {
    // Not keeping watching, a page that cannot be read halts monitoring: no mark stays.
    connect(keepWatchingBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            m_sites.forgetFailures();
            entriesChanged();
        }
    });
    // A mark ticked or cleared is kept, as an added or removed entry is.
    connect(&m_sites, &SiteListModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (roles.contains(Qt::CheckStateRole)) {
                    saveSiteFile();
                }
            });
    // Buttons
    connect(showSiteButton, &QPushButton::clicked, this, &MainWindow::onShowSiteClicked);
    connect(aboutButton, &QPushButton::clicked, this, &MainWindow::onAboutClicked);
    connect(helpButton, &QPushButton::clicked, this,
            [this] { m_services.desktop.openInBrowser(QLatin1String(publisher::kHelpPage)); });
    connect(companionButton, &QPushButton::clicked, this,
            [this] { m_services.desktop.openInBrowser(QLatin1String(publisher::kCompanionPage)); });
    connect(advertButton, &QPushButton::clicked, this,
            [this] { m_services.desktop.openInBrowser(QLatin1String(publisher::kAdvertPage)); });
    connect(minimizeToTrayButton, &QPushButton::clicked, this,
            &MainWindow::onMinimizeToTrayClicked);
    connect(exitButton, &QPushButton::clicked, this, &MainWindow::onExitClicked);
    connect(historyButton, &QPushButton::clicked, this, &MainWindow::showHistory);
    connect(pageTextOptionsButton, &QPushButton::clicked, this,
            &MainWindow::onPageTextOptionsClicked);
    connect(&m_services.trayIcon, &TrayIcon::buttonPressed, this, &MainWindow::showFromTray);
    if (m_services.browser) {
        connect(m_services.browser, &BrowserControl::documentComplete, this,
                &MainWindow::followDisplayedUrl);
    }

    // Site list
    connect(addSiteButton, &QPushButton::clicked, this, &MainWindow::onAddSiteClicked);
    connect(removeSiteButton, &QPushButton::clicked, this, [this] {
        showMessage(QStringLiteral(
            "Could you please right click the item would like to delete from the list box."));
    });
    connect(siteList, &QListView::clicked, this, &MainWindow::onSiteListClicked);
    // Moving through the list with the keyboard loads entries as clicks do.
    connect(siteList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (siteList->hasFocus()) {
                    onSiteListClicked(current);
                }
            });
    connect(removeItAction, &QAction::triggered, this, &MainWindow::onRemoveItTriggered);

    // E-mail
    connect(emailOkButton, &QPushButton::clicked, this, &MainWindow::onEmailOkClicked);
    connect(testEmailButton, &QPushButton::clicked, this, &MainWindow::onTestEmailClicked);
    connect(emailOptionsButton, &QPushButton::clicked, this, &MainWindow::onEmailOptionsClicked);
    connect(phoneBox, &QCheckBox::toggled, this, &MainWindow::onPhoneBoxToggled);

    // Monitoring switch
    connect(monitoringOnButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_cycle->start();
        }
    });
    connect(monitoringOffButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_cycle->stop();
        }
    });

    // The raw fetch has no document to select from.
    connect(simpleScanBox, &QCheckBox::toggled, selectorBox,
            [this](bool simple) { selectorBox->setEnabled(!simple); });

    // Scan mode and the found / not-found pair
    for (QRadioButton* button : {anyChangeButton, specificTextButton}) {
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                applyScanMode();
            }
        });
    }
    for (QRadioButton* button : {notifyIfFoundButton, notifyIfNotFoundButton}) {
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                m_settings->store(notifyIfFoundButton);
                m_settings->store(notifyIfNotFoundButton);
            }
        });
    }

    m_settings->storeOnChange(this);

    for (QRadioButton* button : {appendToFilesButton, overwriteFilesButton}) {
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                m_settings->store(appendToFilesButton);
            }
        });
    }

    // Ticking or clearing a page-text box puts the default file name in its path box: beside the
    // site list, which is where the program may write.
    const struct {
        QCheckBox* box;
        QLineEdit* path;
        const char* fileName;
    } logs[] = {{saveOriginalBox, originalFileBox, "/Page1.txt"},
                {saveChangedBox, changedFileBox, "/Page2.txt"}};
    for (const auto& log : logs) {
        connect(log.box, &QCheckBox::toggled, this, [this, log] {
            m_settings->store(log.box);
            log.path->setText(QDir::toNativeSeparators(
                QFileInfo(m_services.siteFilePath).absolutePath() + QLatin1String(log.fileName)));
        });
    }
}

void MainWindow::restoreAtStart() {
    m_settings->restoreAll();
    if (!appendToFilesButton->isChecked()) {
        overwriteFilesButton->setChecked(true);
    }
    // Kept as shown, even when the store had no value or one that does not convert.
    m_settings->store(sendEmailBox);

    setOuterSizeTwips(16710, 4700);
    applyScanMode();
    hideDisplay();
    loadSiteFile();
}

void MainWindow::applyScanMode() {
    const bool on = specificTextButton->isChecked();
    scanTextBox->setEnabled(on);
    notifyIfFoundButton->setEnabled(on);
    notifyIfNotFoundButton->setEnabled(on);
    m_settings->store(anyChangeButton);
    m_settings->store(specificTextButton);
}

void MainWindow::loadSiteFile() {
    SiteFile::Loaded loaded = m_siteFile.load(m_services.clock.now());
    m_sites.setItems(std::move(loaded.items));
    if (!loaded.message.isEmpty()) {
        showMessage(loaded.message);
    }
}

void MainWindow::saveSiteFile() {
    if (const std::optional<QString> failure = m_siteFile.save(m_sites.items())) {
        showMessage(*failure);
    }
}

void MainWindow::showMessage(const QString& text) {
    m_services.messages.showMessage(text, applicationTitle());
}

void MainWindow::setOuterSizeTwips(int width, int height) {
    QVector<QRect> frames;
    for (const QGroupBox* frame : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        if (!frame->isHidden()) {
            frames << frame->geometry();
        }
    }
    resize(
        sizeHoldingFrames({pixels(width) - kFrameWidthPixels, pixels(height) - kFrameHeightPixels},
                          frames, devicePixelRatioF()));
}

int MainWindow::outerWidthTwips() const {
    return (width() + kFrameWidthPixels) * kTwipsPerPixel;
}

int MainWindow::outerHeightTwips() const {
    return (height() + kFrameHeightPixels) * kTwipsPerPixel;
}

// Monitoring host

bool MainWindow::isMonitoringOn() const {
    return monitoringOnButton->isChecked();
}

void MainWindow::selectOff() {
    monitoringOffButton->setChecked(true);
}

QString MainWindow::waitText() const {
    return waitSecondsBox->text();
}

void MainWindow::setWaitText(const QString& text) {
    // Every tick writes the trimmed text back; an unchanged box needs no repaint.
    if (waitSecondsBox->text() != text) {
        waitSecondsBox->setText(text);
    }
}

void MainWindow::showChecking(const WatchedPage& page) {
    const LoadedSiteEntry& entry = page.entry();
    if (entry.url) {
        m_url->set(*entry.url);
    }
    if (entry.simpleScan) {
        simpleScanBox->setChecked(*entry.simpleScan);
    }
    if (entry.removeSpace) {
        removeSpaceBox->setChecked(*entry.removeSpace);
    }
    if (entry.removeCarriageReturns) {
        removeCarriageReturnsBox->setChecked(*entry.removeCarriageReturns);
    }
    if (entry.notifyAnyChange) {
        setOptionValue(anyChangeButton, *entry.notifyAnyChange);
    }
    if (entry.notifySpecificText) {
        setOptionValue(specificTextButton, *entry.notifySpecificText);
    }
    if (entry.scanText) {
        m_scanText->set(*entry.scanText);
    }
    if (entry.notifyIfFound) {
        setOptionValue(notifyIfFoundButton, *entry.notifyIfFound);
    }
    if (entry.notifyIfNotFound) {
        setOptionValue(notifyIfNotFoundButton, *entry.notifyIfNotFound);
    }
    if (entry.selector) {
        selectorBox->setText(*entry.selector);
    }
}

SiteOptions MainWindow::editorOptions() const {
    SiteOptions options;
    options.url = m_url->text();
    options.simpleScan = simpleScanBox->isChecked();
    options.removeSpace = removeSpaceBox->isChecked();
    options.removeCarriageReturns = removeCarriageReturnsBox->isChecked();
    options.notifyAnyChange = anyChangeButton->isChecked();
    options.notifySpecificText = specificTextButton->isChecked();
    options.scanText = m_scanText->text();
    options.notifyIfFound = notifyIfFoundButton->isChecked();
    options.notifyIfNotFound = notifyIfNotFoundButton->isChecked();
    options.selector = selectorBox->text();
    return options;
}

PageTextFiles MainWindow::pageTextFiles() const {
    return {saveOriginalBox->isChecked(), originalFileBox->text(), saveChangedBox->isChecked(),
            changedFileBox->text(), appendToFilesButton->isChecked()};
}

AlertOptions MainWindow::alertOptions() const {
    return {playSoundBox->isChecked(), playContinuouslyBox->isChecked(), soundFileBox->text(),
            sendEmailBox->isChecked(), keepWatchingBox->isChecked()};
}

bool MainWindow::isNetworkDown() const {
    return m_services.network && m_services.network->isDown();
}

void MainWindow::setStatus(const QString& text) {
    statusLabel->setText(text);
}

} // namespace orvedale
