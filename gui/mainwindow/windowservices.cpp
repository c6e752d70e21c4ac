/*
 * Gathers the services of the main window, making each default part the first time it is asked
 * for. A setter stores the caller's choice; the matching getter returns it, or makes a default,
 * keeps it in an owning member and returns that same part from then on. Setters therefore have to
 * run before build(), which calls most getters. The window's web engine is a callback into this
 * object, which is one reason it must outlive the window. The watcher draws on nearly all the
 * parts, so asking for it makes those still absent.
 */
#include "gui/mainwindow/windowservices.h"

#include "core/monitor/changetester.h"
#include "core/monitor/pageretrieval.h"
#include "core/monitor/simplescanfetcher.h"
#include "gui/desktop/keyringsecrets.h"
#include "gui/desktop/producticon.h"
#include "gui/desktop/systemalertservices.h"
#include "gui/desktop/systemdesktop.h"
#include "gui/desktop/systemnetwork.h"
#include "gui/desktop/webengineloader.h"

namespace orvedale {

// Each field by name: the builder is the one place that fills them.
MainWindowServices::MainWindowServices(WindowServices& parts)
    : clock(parts.clock()), messages(parts.messages()), settings(parts.settings()),
      soundPlayer(parts.soundPlayer()), notifier(parts.notifier()), desktop(parts.desktop()),
      trayIcon(parts.trayIcon()), webEngine([&parts] { return parts.webEngine(); }),
      programFolder(parts.programFolder()), siteFilePath(parts.siteFilePath()),
      history(parts.history()), secrets(parts.secrets()), watcher(parts.watcher()) {}

// The clock, messages and settings are held by reference and stay the caller's, so they must
// outlive this object.
WindowServices::WindowServices(Clock& clock, MessageBoxes& messages, SettingsStore& settings,
                               QString programFolder)
    : m_clock(clock), m_messages(messages), m_settings(settings),
      m_programFolder(std::move(programFolder)) {}

// Defined here because the header only declares many of the owned types, and unique_ptr needs them
// complete to delete them.
WindowServices::~WindowServices() = default;

// Keeps the address without taking ownership, as the other reference setters do; the object must
// live as long as the services are used.
WindowServices& WindowServices::setFetcher(PageFetcher& fetcher) {
    m_fetcher = &fetcher;
    return *this;
}

WindowServices& WindowServices::setChangeTest(ChangeTest& changeTest) {
    m_changeTest = &changeTest;
    return *this;
}

WindowServices& WindowServices::setSoundPlayer(SoundPlayerLauncher& soundPlayer) {
    m_soundPlayer = &soundPlayer;
    return *this;
}

WindowServices& WindowServices::setEmail(EmailSender* email) {
    m_email = email;
    return *this;
}

WindowServices& WindowServices::setMailTransport(MailTransportOptions options) {
    m_mailTransport = std::move(options);
    return *this;
}

WindowServices& WindowServices::setNotifier(DesktopNotifier& notifier) {
    m_notifier = &notifier;
    return *this;
}

WindowServices& WindowServices::setDesktop(Desktop& desktop) {
    m_desktop = &desktop;
    return *this;
}

WindowServices& WindowServices::setTrayIcon(TrayIcon& trayIcon) {
    m_trayIcon = &trayIcon;
    return *this;
}

WindowServices& WindowServices::setWebEngine(WebEngine* engine) {
    // Null counts as a choice: the optional is then set but holds no engine, and webEngine()
    // returns null instead of loading one.
    m_webEngine = engine;
    return *this;
}

WindowServices& WindowServices::setNetwork(NetworkState* network) {
    // As with the engine, a null given here is kept and returned, and no system network is made.
    m_network = network;
    return *this;
}

WindowServices& WindowServices::setSiteFilePath(QString path) {
    m_siteFilePath = std::move(path);
    return *this;
}

WindowServices& WindowServices::setHistory(ChangeHistory& history) {
    m_history = &history;
    return *this;
}

PageFetcher& WindowServices::fetcher() {
    if (!m_fetcher) {
        // The reader gets a function instead of an engine, so making the fetcher does not itself
        // load the engine.
        m_browserReader = std::make_unique<LoadedBrowserReader>(
            [this] { return webEngine(); },
            [this] {
                // The loader exists only after webEngine() has run with no engine chosen; if one
                // was set, even to none, the fixed text is the answer.
                return m_engineLoader ? m_engineLoader->problem()
                                      : QStringLiteral("browser mode is not available here");
            });
        m_simpleScan = std::make_unique<SimpleScanFetcher>();
        // Built on the two readers, so its member is declared after theirs and is destroyed before
        // them.
        m_retrieval = std::make_unique<PageRetrieval>(*m_browserReader, *m_simpleScan);
        m_fetcher = m_retrieval.get();
    }
    return *m_fetcher;
}

ChangeTest& WindowServices::changeTest() {
    if (!m_changeTest) {
        m_ownChangeTest = std::make_unique<ChangeTester>();
        m_changeTest = m_ownChangeTest.get();
    }
    return *m_changeTest;
}

SoundPlayerLauncher& WindowServices::soundPlayer() {
    if (!m_soundPlayer) {
        m_ownSoundPlayer = std::make_unique<TollakLauncher>(m_programFolder);
        m_soundPlayer = m_ownSoundPlayer.get();
    }
    return *m_soundPlayer;
}

DesktopNotifier& WindowServices::notifier() {
    if (!m_notifier) {
        m_ownNotifier = std::make_unique<FreedesktopNotifier>();
        m_notifier = m_ownNotifier.get();
    }
    return *m_notifier;
}

Desktop& WindowServices::desktop() {
    if (!m_desktop) {
        m_ownDesktop = std::make_unique<SystemDesktop>();
        m_desktop = m_ownDesktop.get();
    }
    return *m_desktop;
}

TrayIcon& WindowServices::trayIcon() {
    if (!m_trayIcon) {
        m_ownTrayIcon = std::make_unique<SystemTrayIcon>(productIcon());
        m_trayIcon = m_ownTrayIcon.get();
    }
    return *m_trayIcon;
}

WebEngine* WindowServices::webEngine() {
    // Tests whether a choice was made, not whether the pointer is null.
    if (m_webEngine) {
        return *m_webEngine;
    }
    if (!m_engineLoader) {
        m_engineLoader = std::make_unique<WebEngineLoader>(m_programFolder);
    }
    // The loader is kept, but its answer is not: each call asks it again.
    return m_engineLoader->engine();
}

NetworkState* WindowServices::network() {
    if (!m_network) {
        m_ownNetwork = std::make_unique<SystemNetwork>(m_clock);
        m_network = m_ownNetwork.get();
    }
    return *m_network;
}

const QString& WindowServices::siteFilePath() {
    // Located once and then fixed. pageMemory() and readTimes() derive their places from this
    // path, so a later setSiteFilePath() would not move them.
    if (!m_siteFilePath) {
        m_siteFilePath = SiteFile::locate(m_programFolder);
    }
    return *m_siteFilePath;
}

ChangeHistory& WindowServices::history() {
    if (!m_history) {
        m_ownHistory = std::make_unique<ChangeHistory>(ChangeHistory::defaultFilePath());
        m_history = m_ownHistory.get();
    }
    return *m_history;
}

KeptPageMemory& WindowServices::pageMemory() {
    if (!m_pageMemory) {
        m_pageMemory = std::make_unique<KeptPageMemory>(
            PageMemoryStore(PageMemoryStore::folderBeside(siteFilePath())));
    }
    return *m_pageMemory;
}

KeptReadTimes& WindowServices::readTimes() {
    if (!m_readTimes) {
        m_readTimes = std::make_unique<KeptReadTimes>(
            ReadTimesStore(ReadTimesStore::fileBeside(siteFilePath())));
    }
    return *m_readTimes;
}

WindowServices& WindowServices::setSecrets(SecretStore& secrets) {
    m_secrets = &secrets;
    return *this;
}

Watcher& WindowServices::watcher() {
    if (!m_watcher) {
        // Braces evaluate the getters left to right, from fetcher() to secrets(), so the parts are
        // made in a fixed order. `m_email` is passed as it is and may be null. The watcher's
        // member is declared last, so it is destroyed before the parts it was given.
        m_watcher = std::make_unique<Watcher>(
            WatcherServices{m_clock, m_messages, m_settings, fetcher(), changeTest(), soundPlayer(),
                            m_email, m_mailTransport, notifier(), network(), siteFilePath(),
                            history(), pageMemory(), readTimes(), secrets()});
    }
    return *m_watcher;
}

SecretStore& WindowServices::secrets() {
    if (!m_secrets) {
        m_ownSecrets = std::make_unique<KeyringSecrets>();
        m_secrets = m_ownSecrets.get();
    }
    return *m_secrets;
}

} // namespace orvedale
