#pragma once

#include "core/alerts/alertsequence.h"
#include "core/channels/channeldispatch.h"
#include "core/clock.h"
#include "core/history/changehistory.h"
#include "core/mail/smtpemailsender.h"
#include "core/messageboxes.h"
#include "core/monitor/monitorcycle.h"
#include "core/monitor/networkstate.h"
#include "core/secretstore.h"
#include "core/settingsstore.h"
#include "core/sites/keptpagememory.h"
#include "core/sites/keptreadtimes.h"
#include "core/sites/pageimport.h"
#include "core/sites/siteentry.h"
#include "core/sites/sitefile.h"
#include "core/sites/sitelistmodel.h"
#include "gui/alertdispatcher.h"
#include "gui/caretblinklimit.h"
#include "gui/desktop.h"
#include "gui/historywindow.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orvedale {

class WebEngine;
class DisplayPanel;
class EmailPanel;
class FilePanel;
class MainMenuPanel;
class NotificationPanel;
class SiteEditor;
class SitesPanel;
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
    // The engine behind the web display and browser reads, loaded at the first call; none in
    // some tests.
    std::function<WebEngine*()> webEngine;
    NetworkState* network; // none: the network counts as up
    QString programFolder;
    QString siteFilePath;
    ChangeHistory& history;
    KeptPageMemory& pageMemory; // beside the site file
    KeptReadTimes& readTimes;   // beside the site file
    SecretStore& secrets;       // the desktop keyring
};

// Form1: the main window. Option controls store their value the moment it changes.
class MainWindow : public QWidget,
                   public MonitorHost,
                   public AlertHost,
                   public AlertWindowHost,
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
    void showChecking(const WatchedPage& page) override;
    AlertOptions alertOptions() const override;
    bool isNetworkDown() const override;
    void setStatus(const QString& text) override;
    void notify(const QString& text) override;

    // AlertHost, AlertWindowHost
    PageTextFiles pageTextFiles() const override;
    QWidget* showHistory() override;

    // EmailHost
    EmailSettings emailSettings() const override;
    void mailFailed(const QString& url, const QString& text) override;

    // TrayRefresh: IconTray
    void refreshTray() override;

    // UnreadableNotices
    void tellUnreadable(const SiteOptions& page, const Unreadable& spell) override;
    void tellReadableAgain(const SiteOptions& page) override;
    void entriesChanged() override;

    // The editor's options as they stand, the URL and scan text whole.
    SiteOptions editorOptions() const;

    AlertDispatch& alertSequence() { return m_alertSequence; }
    AlertDispatcher& alerts() { return m_alerts; }
    HistoryWindow* historyWindow() const { return m_historyWindow.data(); }

    // Shown, or hidden in the tray as "Minimize to System Tray" does; then On, if asked.
    void showAtStart(bool inTray, bool monitoring);
    // A later start of the program: brings the window forward, switches monitoring on if
    // asked. Returns whether the window is on screen.
    bool answerLaterStart(bool bringForward, bool monitoring);
    // As the On button does, with its messages.
    void switchMonitoringOn();
    // Exit confirmed, or the session ending: the list let go, then the program ended.
    void endProgram();

    // Shows an entry's options to edit; the edited ones, or none when nothing is to change.
    using PageOptionsAsk = std::function<std::optional<SiteOptions>(const WatchedPage&)>;
    // Tests answer in place of the modal dialog.
    void setPageOptionsAsk(PageOptionsAsk ask) { m_askPageOptions = std::move(ask); }
    // Shows what an import would do; true when the user imports the new pages.
    using ImportAsk = std::function<bool(const ImportPlan&)>;
    // Tests answer in place of the preview.
    void setImportAsk(ImportAsk ask) { m_askImport = std::move(ask); }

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

private:
    void buildLayout();
    void connectHandlers();
    void restoreSettings();
    void restoreAtStart();
    void tellOfMissingMailPassword();
    void prepareEngine();
    // The SMTP password in the desktop keyring, when the user chose to remember it.
    bool remembersMailPassword() const;
    void restoreMailPassword();
    void keepMailPassword();
    bool keepTypedMailPassword();
    void chooseToRememberMailPassword(bool remember);
    std::optional<QString> mailKeyringProblem();
    // A channel's delivery came back: a failure is kept in the history and shown once.
    void noteDelivery(ChannelId channel, const ChannelEvent& event, const Delivery& delivery);
    // "Channels...": the channels' settings, stored when saved.
    void openChannels();
    // What a channel keeps in the keyring, read when first needed.
    QString channelSecret(ChannelId channel);
    void loadSiteFile();
    void saveSiteFile();
    void startKeepingPages(bool listReadWhole);
    bool askToTakeOverList();
    bool holdSiteList();
    QString notWatchingReason() const;
    void pauseEntry(int position, bool paused);
    void showMessage(const QString& text);
    EmailSender& emailSender() { return m_services.email ? *m_services.email : m_smtp; }
    void removeEntry(int position);
    void editEntry(int position);
    void sendTestEmail();
    void importPages();
    void exportPages();

    // Web display and bands
    void onShowSiteClicked();
    void hideDisplay();
    void resizeDisplay();
    void showLowerBand(bool shown);

    // Tray
    void onMinimizeToTrayClicked();
    void hideInTrayWhenItIsUp();
    void showFromTray();

    MainWindowServices m_services;
    SiteListModel m_sites;
    SiteFile m_siteFile;
    SmtpEmailSender m_smtp;
    AlertDispatcher m_alerts;
    ChannelDispatch m_channels;
    QSet<ChannelId> m_failingChannels;
    // Each channel's secret from the keyring (ntfy's token or password, the web hook's header
    // value), read when first needed; never in the settings.
    std::array<std::optional<QString>, kChannels.size()> m_channelSecrets;
    bool m_sendingTestMail = false; // its failure is shown before "Test Complete!"
    bool m_enginePrepared = false;  // asked for once, after the first show
    AlertSequence m_alertSequence;
    bool m_startingUnattended = false; // On switched by a start, not by a click
    std::unique_ptr<MonitorCycle> m_cycle;
    CaretBlinkLimit m_caretBlink;
    static constexpr int kTrayWaitSeconds = 30;
    std::unique_ptr<IntervalTimer> m_trayWait; // a start in the tray, before the tray is up
    QPointer<HistoryWindow> m_historyWindow;
    PageOptionsAsk m_askPageOptions;
    ImportAsk m_askImport;

    // The frames, each laying out and storing its own controls; they keep their designer names.
    MainMenuPanel* m_mainMenu = nullptr;
    SitesPanel* m_sitesPanel = nullptr;
    SiteEditor* m_editor = nullptr; // FrameMonitor, inside the sites panel
    NotificationPanel* m_notification = nullptr;
    EmailPanel* m_email = nullptr;
    FilePanel* m_file = nullptr;
    DisplayPanel* m_display = nullptr; // shown over the main menu on demand
};

} // namespace orvedale
