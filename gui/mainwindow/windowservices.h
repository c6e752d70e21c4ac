#pragma once

#include "core/monitor/networkstate.h"
#include "gui/mainwindow/mainwindow.h"

#include <memory>
#include <optional>

namespace orvedale {

class ChangeTester;
class LoadedBrowserReader;
class FreedesktopNotifier;
class PageRetrieval;
class SimpleScanFetcher;
class SystemDesktop;
class SystemNetwork;
class SystemTrayIcon;
class TollakLauncher;
class WebEngineLoader;

// The main window's services: the system's own for every part not replaced by name before
// build(). It owns the parts it makes, so it must outlive the window.
class WindowServices {
public:
    WindowServices(Clock& clock, MessageBoxes& messages, SettingsStore& settings,
                   QString programFolder);
    ~WindowServices();
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    WindowServices& setFetcher(PageFetcher& fetcher);
    WindowServices& setChangeTest(ChangeTest& changeTest);
    WindowServices& setSoundPlayer(SoundPlayerLauncher& soundPlayer);
    WindowServices& setEmail(EmailSender* email);
    WindowServices& setMailTransport(MailTransportOptions options);
    WindowServices& setNotifier(DesktopNotifier& notifier);
    WindowServices& setDesktop(Desktop& desktop);
    WindowServices& setTrayIcon(TrayIcon& trayIcon);
    // None: no web display and no browser reads; unset: the engine's plugin at its first use.
    WindowServices& setWebEngine(WebEngine* engine);
    WindowServices& setNetwork(NetworkState* network);
    WindowServices& setSiteFilePath(QString path);
    WindowServices& setHistory(ChangeHistory& history);
    WindowServices& setSecrets(SecretStore& secrets);

    MainWindowServices build() { return MainWindowServices(*this); }

    // Each part, made on first use when it was not replaced.
    Clock& clock() const { return m_clock; }
    MessageBoxes& messages() const { return m_messages; }
    SettingsStore& settings() const { return m_settings; }
    PageFetcher& fetcher();
    ChangeTest& changeTest();
    SoundPlayerLauncher& soundPlayer();
    EmailSender* email() const { return m_email; }
    const MailTransportOptions& mailTransport() const { return m_mailTransport; }
    DesktopNotifier& notifier();
    Desktop& desktop();
    TrayIcon& trayIcon();
    WebEngine* webEngine();
    NetworkState* network();
    const QString& programFolder() const { return m_programFolder; }
    const QString& siteFilePath();
    ChangeHistory& history();
    KeptPageMemory& pageMemory();
    KeptReadTimes& readTimes();
    SecretStore& secrets();
    // The watching, with the parts above; the window attaches to it.
    Watcher& watcher();

private:
    Clock& m_clock;
    MessageBoxes& m_messages;
    SettingsStore& m_settings;
    QString m_programFolder;
    EmailSender* m_email = nullptr; // none: mail through the user's SMTP server
    MailTransportOptions m_mailTransport;
    std::optional<QString> m_siteFilePath;

    // What the caller chose; a pointer left empty (or an optional unset) asks for the system's.
    PageFetcher* m_fetcher = nullptr;
    ChangeTest* m_changeTest = nullptr;
    SoundPlayerLauncher* m_soundPlayer = nullptr;
    DesktopNotifier* m_notifier = nullptr;
    Desktop* m_desktop = nullptr;
    TrayIcon* m_trayIcon = nullptr;
    std::optional<WebEngine*> m_webEngine;
    std::optional<NetworkState*> m_network;
    ChangeHistory* m_history = nullptr;
    SecretStore* m_secrets = nullptr;

    // The system's parts, in the order they are made (and the reverse of their ending).
    std::unique_ptr<WebEngineLoader> m_engineLoader;
    std::unique_ptr<LoadedBrowserReader> m_browserReader;
    std::unique_ptr<SimpleScanFetcher> m_simpleScan;
    std::unique_ptr<PageRetrieval> m_retrieval;
    std::unique_ptr<ChangeTester> m_ownChangeTest;
    std::unique_ptr<TollakLauncher> m_ownSoundPlayer;
    std::unique_ptr<FreedesktopNotifier> m_ownNotifier;
    std::unique_ptr<SystemDesktop> m_ownDesktop;
    std::unique_ptr<SystemTrayIcon> m_ownTrayIcon;
    std::unique_ptr<SystemNetwork> m_ownNetwork;
    std::unique_ptr<ChangeHistory> m_ownHistory;
    std::unique_ptr<KeptPageMemory> m_pageMemory;
    std::unique_ptr<KeptReadTimes> m_readTimes;
    std::unique_ptr<SecretStore> m_ownSecrets;
    std::unique_ptr<Watcher> m_watcher;
};

} // namespace orvedale
