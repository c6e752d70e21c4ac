#pragma once

#include "core/clock.h"
#include "core/messageboxes.h"
#include "core/secretstore.h"
#include "core/settingsstore.h"
#include "core/sites/pageimport.h"
#include "core/watch/watcher.h"
#include "gui/controls/caretblinklimit.h"
#include "gui/desktop/desktop.h"
#include "gui/windows/alertwindows.h"
#include "gui/windows/historywindow.h"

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
    explicit MainWindowServices(WindowServices& parts); // see gui/mainwindow/windowservices.h

    Clock& clock;
    MessageBoxes& messages;
    SettingsStore& settings;
    SoundPlayerLauncher& soundPlayer; // the alert window's repeats
    DesktopNotifier& notifier;
    Desktop& desktop;
    TrayIcon& trayIcon;
    // The engine behind the web display and browser reads, loaded at the first call; none in
    // some tests.
    std::function<WebEngine*()> webEngine;
    QString programFolder;
    QString siteFilePath;
    ChangeHistory& history;
    SecretStore& secrets; // the desktop keyring
    Watcher& watcher;
};

// Form1: the main window. Option controls store their value the moment it changes; the
// watching is the watcher's, which the window shows.
class MainWindow : public QWidget, public WatcherView, public AlertWindowHost {
    Q_OBJECT
public:
    explicit MainWindow(const MainWindowServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // WatcherView
    bool isMonitoringOn() const override;
    void selectOff() override;
    QString waitText() const override;
    void setWaitText(const QString& text) override;
    void showChecking(const WatchedPage& page) override;
    AlertOptions alertOptions() const override;
    PageTextFiles pageTextFiles() const override;
    EmailSettings emailSettings() const override;
    void setStatus(const QString& text) override;
    void refreshTray() override;

    // AlertWindowHost
    QWidget* showHistory() override;

    // The editor's options as they stand, the URL and scan text whole.
    SiteOptions editorOptions() const;

    Watcher& watcher() { return m_watcher; }
    AlertWindows& alerts() { return m_alerts; }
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
    void setPageOptionsAsk(PageOptionsAsk ask) { m_asks.pageOptions = std::move(ask); }
    // Shows what an import would do; true when the user imports the new pages.
    using ImportAsk = std::function<bool(const ImportPlan&)>;
    // Tests answer in place of the preview.
    void setImportAsk(ImportAsk ask) { m_asks.import = std::move(ask); }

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
    void connectPanels();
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
    // "Channels...": the channels' settings, stored when saved.
    void openChannels();
    void switchMonitoring(bool on);
    // The tray's mark and tip follow the list's pages that cannot be read or are paused.
    void followList();
    void notify(const QString& text);
    void showMessage(const QString& text);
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

    // The frames, each laying out and storing its own controls; they keep their designer names.
    struct Frames {
        MainMenuPanel* mainMenu = nullptr;
        SitesPanel* sitesPanel = nullptr;
        SiteEditor* editor = nullptr; // FrameMonitor, inside the sites panel
        NotificationPanel* notification = nullptr;
        EmailPanel* email = nullptr;
        FilePanel* file = nullptr;
        DisplayPanel* display = nullptr; // shown over the main menu on demand
    };
    // The modal questions, which tests answer in their place.
    struct Asks {
        PageOptionsAsk pageOptions;
        ImportAsk import;
    };
    // What the tray last showed of the list: pages that cannot be read, and paused.
    struct ListCounts {
        int unreadable = 0;
        int paused = 0;
        bool operator==(const ListCounts& o) const {
            return unreadable == o.unreadable && paused == o.paused;
        }
    };

    MainWindowServices m_services;
    Watcher& m_watcher;
    AlertWindows m_alerts;
    Frames m_frames;
    Asks m_asks;
    CaretBlinkLimit m_caretBlink;
    static constexpr int kTrayWaitSeconds = 30;
    std::unique_ptr<IntervalTimer> m_trayWait; // a start in the tray, before the tray is up
    QPointer<HistoryWindow> m_historyWindow;
    ListCounts m_listCounts;
    bool m_enginePrepared = false;     // asked for once, after the first show
    bool m_startingUnattended = false; // On switched by a start, not by a click
};

} // namespace orvedale
