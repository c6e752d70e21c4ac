#pragma once

#include "core/alerts/alertservices.h"
#include "core/clock.h"
#include "core/history/changehistory.h"
#include "core/mail/smtpemailsender.h"
#include "core/messageboxes.h"
#include "core/monitor/monitorcycle.h"
#include "core/monitor/networkstate.h"
#include "core/settingsstore.h"
#include "core/sites/siteentry.h"
#include "core/sites/sitefile.h"
#include "core/sites/sitelistmodel.h"
#include "gui/alertdispatcher.h"
#include "gui/caretblinklimit.h"
#include "gui/desktop.h"
#include "gui/heldtext.h"
#include "gui/historywindow.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWebEngineView;

namespace orvedale {

class BrowserControl;
class SettingBindings;
class WindowServices;

// What the main window talks to outside itself.
struct MainWindowServices {
    explicit MainWindowServices(WindowServices& parts); // see gui/windowservices.h

    Clock& clock;
    MessageBoxes& messages;
    SettingsStore& settings;
    PageFetcher& fetcher;
    ChangeTest& changeTest;
    SoundPlayerLauncher& soundPlayer;
    EmailSender* email; // none: mail through the user's SMTP server
    MailTransportOptions mailTransport;
    DesktopNotifier& notifier;
    Desktop& desktop;
    TrayIcon& trayIcon;
    BrowserControl* browser; // the page the web display shows; none in some tests
    NetworkState* network;   // none: the network counts as up
    QString programFolder;
    QString siteFilePath;
    ChangeHistory& history;
};

// Form1: the main window. Option controls store their value the moment it changes.
class MainWindow : public QWidget,
                   public MonitorHost,
                   public AlertHost,
                   public EmailHost,
                   public TrayRefresh,
                   public UnreadableNotices {
    Q_OBJECT
public:
    explicit MainWindow(const MainWindowServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // MonitorHost
    bool isMonitoringOn() const override;
    void selectOff() override;
    QString waitText() const override;
    void setWaitText(const QString& text) override;
    int siteCount() const override;
    bool isSiteTicked(int position) const override;
    int siteKey(int position) const override;
    bool isSiteListed(int key) const override;
    void loadSite(int position) override;
    // The editor controls as they stand (also for AlertHost and EmailHost).
    SiteOptions editorOptions() const override;
    bool playSoundTicked() const override;
    bool keepWatchingTicked() const override;
    bool isNetworkDown() const override;
    QString soundFilePath() const override;
    void setStatus(const QString& text) override;

    // AlertHost
    bool playContinuouslyTicked() const override;
    bool emailTicked() const override;
    PageTextFiles pageTextFiles() const override;
    QWidget* showHistory() override;

    // EmailHost
    EmailSettings emailSettings() const override;

    // TrayRefresh: IconTray
    void refreshTray() override;

    // UnreadableNotices
    void tellUnreadable(const SiteOptions& entry, const UnreadablePages::Episode& episode) override;
    void tellReadableAgain(const SiteOptions& entry) override;
    void entriesChanged() override;

    AlertDispatcher& alerts() { return m_alerts; }
    HistoryWindow* historyWindow() const { return m_historyWindow.data(); }

    // Shown, or hidden in the tray as "Minimize to System Tray" does; then On, if asked.
    void showAtStart(bool inTray, bool monitoring);
    // A later start of the program: brings the window forward, switches monitoring on if
    // asked. Returns whether the window is on screen.
    bool answerLaterStart(bool bringForward, bool monitoring);
    // As the On button does, with its messages.
    void switchMonitoringOn();

    MonitorCycle& cycle() { return *m_cycle; }
    SiteListModel& sites() { return m_sites; }

    // The window's outer size in twips, frame included, as the layout is designed for.
    void setOuterSizeTwips(int width, int height);
    int outerWidthTwips() const;
    int outerHeightTwips() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void bindSettings();
    void connectHandlers();
    void restoreAtStart();
    void applyScanMode();
    void loadSiteFile();
    void saveSiteFile();
    void showMessage(const QString& text);

    // Web display, bands, closing and the publisher's pages
    void onShowSiteClicked();
    void hideDisplay();
    void resizeDisplay();
    void followDisplayedUrl();
    void onPageTextOptionsClicked();
    void onExitClicked();
    void onAboutClicked();

    // Site list editing
    void onAddSiteClicked();
    void onSiteListClicked(const QModelIndex& index);
    void showRemoveMenu(const QPoint& globalPosition);
    void onRemoveItTriggered();

    // E-mail panel
    void onEmailOkClicked();
    void onTestEmailClicked();
    void onEmailOptionsClicked();
    void onPhoneBoxToggled(bool ticked);

    // Tray
    void onMinimizeToTrayClicked();
    void hideInTrayWhenItIsUp();
    void showFromTray();

    MainWindowServices m_services;
    SiteListModel m_sites;
    SiteFile m_siteFile;
    SmtpEmailSender m_smtp;
    AlertDispatcher m_alerts;
    std::unique_ptr<MonitorCycle> m_cycle;
    std::unique_ptr<SettingBindings> m_settings; // option controls and their stored keys
    CaretBlinkLimit m_caretBlink;
    static constexpr int kTrayWaitSeconds = 30;
    std::unique_ptr<IntervalTimer> m_trayWait; // a start in the tray, before the tray is up
    QPointer<HistoryWindow> m_historyWindow;
    // The URL and the scan text of the entry loaded, whole, however long.
    std::unique_ptr<HeldText> m_url;
    std::unique_ptr<HeldText> m_scanText;

    // Main menu (left of the upper band). Widgets keep their designer names as object names.
    QGroupBox* mainMenuFrame = nullptr;
    QFrame* monitoringSwitchFrame = nullptr; // the wait, On / Off and the status line
    QLineEdit* waitSecondsBox = nullptr;     // "Seconds to Wait:" between passes
    QRadioButton* monitoringOnButton = nullptr;
    QRadioButton* monitoringOffButton = nullptr;
    QLabel* statusLabel = nullptr;         // what monitoring is doing now
    QPushButton* showSiteButton = nullptr; // "Show The Web Site" / "Hide The Web Site"
    QPushButton* aboutButton = nullptr;
    QPushButton* helpButton = nullptr; // opens the publisher's help page
    QPushButton* minimizeToTrayButton = nullptr;
    QPushButton* companionButton = nullptr; // opens the publisher's companion product page
    QPushButton* exitButton = nullptr;      // the only way to end the program

    // Web sites: the editor for one entry and the list of entries
    QGroupBox* sitesFrame = nullptr;
    QLineEdit* urlBox = nullptr;             // "Site URL to Monitor:"
    QPushButton* addSiteButton = nullptr;    // adds the editor's options as a new entry
    QPushButton* removeSiteButton = nullptr; // only says how to remove (right click)
    QPushButton* historyButton = nullptr;    // opens the change history
    QGroupBox* monitoringOptionsFrame = nullptr;
    QRadioButton* anyChangeButton = nullptr;    // "Notify of any change"
    QRadioButton* specificTextButton = nullptr; // "Notify of specific text"
    QLineEdit* scanTextBox = nullptr;           // the text scanned for
    QFrame* foundChoiceFrame = nullptr;
    QRadioButton* notifyIfFoundButton = nullptr;
    QRadioButton* notifyIfNotFoundButton = nullptr;
    QCheckBox* simpleScanBox = nullptr;            // fetch raw instead of through the browser
    QCheckBox* removeSpaceBox = nullptr;           // blanks left out before testing
    QCheckBox* removeCarriageReturnsBox = nullptr; // CRs left out before testing
    QLineEdit* selectorBox = nullptr; // CSS selector: only its elements' text is watched
    QListView* siteList = nullptr;    // the entries, ticked ones are monitored

    // Notification options
    QGroupBox* notificationFrame = nullptr;
    QCheckBox* playSoundBox = nullptr;            // "Play .Wav File" at a hit
    QCheckBox* playContinuouslyBox = nullptr;     // repeat it while the alert is open
    QLineEdit* soundFileBox = nullptr;            // the sound's path
    QCheckBox* sendEmailBox = nullptr;            // mail at a hit
    QCheckBox* phoneBox = nullptr;                // only explains mail to a phone
    QPushButton* emailOptionsButton = nullptr;    // shows the e-mail panel
    QPushButton* pageTextOptionsButton = nullptr; // shows / hides the lower band
    QPushButton* advertButton = nullptr;          // opens the publisher's advert page
    QCheckBox* keepWatchingBox = nullptr;         // monitoring goes on after alerts and read errors

    // E-mail panel (lower band, left)
    QGroupBox* emailFrame = nullptr;
    QLineEdit* smtpServerBox = nullptr; // host, host:port or an SMTP URL
    QCheckBox* authenticateBox = nullptr;
    QLineEdit* userNameBox = nullptr;
    QLineEdit* passwordBox = nullptr; // never stored
    QLineEdit* emailFromBox = nullptr;
    QLineEdit* emailToBox = nullptr;
    QLineEdit* emailSubjectBox = nullptr;      // placeholders filled in when sent
    QPlainTextEdit* emailMessageBox = nullptr; // placeholders filled in when sent
    QPushButton* emailOkButton = nullptr;      // stores the panel (but the password)
    QPushButton* testEmailButton = nullptr;

    // File panel (lower band, right): where the texts before and after a hit are kept
    QGroupBox* fileFrame = nullptr;
    QRadioButton* appendToFilesButton = nullptr;
    QRadioButton* overwriteFilesButton = nullptr;
    QCheckBox* saveOriginalBox = nullptr; // keep the text compared against
    QLineEdit* originalFileBox = nullptr;
    QCheckBox* saveChangedBox = nullptr; // keep the text just read
    QLineEdit* changedFileBox = nullptr;

    // Web display: the shared page, shown over the main menu on demand
    QGroupBox* displayFrame = nullptr;
    QWebEngineView* webView = nullptr; // holds the page while shown
    QLabel* loadingLabel = nullptr;    // "Loading", "Loading." … while the display waits

    QMenu* removeMenu = nullptr;       // the site list's right-click menu
    QAction* removeItAction = nullptr; // "Remove It": removes the highlighted entry
};

} // namespace orvedale
