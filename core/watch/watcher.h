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
#include "core/sites/sitefile.h"
#include "core/sites/sitelistmodel.h"
#include "core/watch/watcherview.h"

#include <QObject>

#include <array>
#include <memory>
#include <optional>

namespace orvedale {

// What the watching uses outside itself.
struct WatcherServices {
    Clock& clock;
    MessageBoxes& messages;
    SettingsStore& settings;
    PageFetcher& fetcher;
    ChangeTest& changeTest;
    SoundPlayerLauncher& soundPlayer;
    EmailSender* email; // none: mail through the user's SMTP server
    MailTransportOptions mailTransport;
    DesktopNotifier& notifier;
    NetworkState* network; // none: the network counts as up
    QString siteFilePath;
    ChangeHistory& history;
    KeptPageMemory& pageMemory; // beside the site file
    KeptReadTimes& readTimes;   // beside the site file
    SecretStore& secrets;       // the desktop keyring
};

// The program's watching: the site list and its file, the monitoring clock, the alerts and
// where they go. The window only shows it and hands it what the user does.
class Watcher final : public QObject, private MonitorHost, private AlertHost, private EmailHost {
    Q_OBJECT
public:
    explicit Watcher(WatcherServices services);
    ~Watcher() override;

    // The window and the alert window; before anything else is asked of the watcher.
    void attach(WatcherView& view, AlertView& alerts);
    // The window goes: nothing is watched or told until one attaches again.
    void detach();

    SiteListModel& sites() { return m_sites; }
    MonitorCycle& cycle() { return *m_cycle; }
    AlertSequence& alerts() { return *m_alerts; }
    ChannelDispatch& channels() { return m_channels; }

    // The site list read at start; a lock of another computer taken over when the user says so.
    void load();
    void save();
    // "On": false, with the reason told, while another Orvedale holds the list. Unattended (a
    // start of the program), nobody may be there to answer a box.
    bool switchOn(bool unattended);
    void switchOff();
    // Exit or the session's end: the clock stops and the list is let go.
    void end();

    void removePage(int position);
    // The entry with a key takes the edited options, if it is still listed and they differ.
    void editPage(int key, const SiteOptions& edited);
    void pausePage(int position, bool paused);
    void checkNow(int position);
    void addPages(const QVector<SiteItem>& items);
    void setKeepWatching(bool on);

    // Send Test Email: why it was not sent, or nothing.
    std::optional<QString> sendTestMail(const SiteOptions& page);
    // A channel's secret; `askAgain` reads the keyring even when it failed before.
    QString channelSecret(ChannelId channel, bool askAgain = false);
    // Kept in the keyring and used from now on; false, with the user told, when the keyring
    // refused (it is used until the program ends).
    void keepChannelSecret(ChannelId channel, const QString& secret);

private:
    // MonitorHost, AlertHost, EmailHost: the view's, and the services'.
    bool isMonitoringOn() const override;
    void selectOff() override;
    QString waitText() const override;
    void setWaitText(const QString& text) override;
    void showChecking(const WatchedPage& page) override;
    AlertOptions alertOptions() const override;
    bool isNetworkDown() const override;
    void setStatus(const QString& text) override;
    void notify(const QString& text) override;
    void refreshTray() override;
    PageTextFiles pageTextFiles() const override;
    EmailSettings emailSettings() const override;

    void connectParts();
    void readChannelSecrets();
    void startKeepingPages(bool listReadWhole);
    bool askToTakeOverList();
    bool holdSiteList();
    QString notWatchingReason() const;
    EmailSender& emailSender() { return m_services.email ? *m_services.email : m_smtp; }

    WatcherServices m_services;
    WatcherView* m_view = nullptr;
    SiteListModel m_sites;
    SiteFile m_siteFile;
    SmtpEmailSender m_smtp;
    ChannelDispatch m_channels;
    // Each channel's secret, read at start for a channel that is on, or when the user opens its
    // settings; a keyring that failed is not asked again at every alert.
    std::array<std::optional<QString>, kChannels.size()> m_channelSecrets;
    std::unique_ptr<AlertSequence> m_alerts;
    std::unique_ptr<MonitorCycle> m_cycle;
};

} // namespace orvedale
