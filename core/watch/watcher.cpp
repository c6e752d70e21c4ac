#include "core/watch/watcher.h"

#include "common/publisher.h"
#include "core/logging.h"

namespace orvedale {
namespace {

// The keyring's names; the command keeps none.
QString secretKey(ChannelId channel) {
    return channel == ChannelId::Ntfy ? QStringLiteral("ntfy") : QStringLiteral("webhook");
}

} // namespace

Watcher::Watcher(WatcherServices services)
    : m_services(std::move(services)), m_siteFile(m_services.siteFilePath),
      m_smtp(*this, m_services.clock, m_services.mailTransport),
      m_channels(
          m_services.clock,
          [&settings = m_services.settings] { return readChannelSettings(settings); },
          [this](ChannelId channel) { return channelSecret(channel); }) {
    m_sites.setClock([&clock = m_services.clock] { return clock.now(); });
}

Watcher::~Watcher() = default;

void Watcher::attach(WatcherView& view, AlertView& alerts) {
    m_view = &view;
    m_alerts = std::make_unique<AlertSequence>(
        static_cast<AlertHost&>(*this),
        AlertSequenceServices{m_services.clock, m_services.messages, m_services.soundPlayer,
                              emailSender(), m_services.notifier, m_services.history, alerts,
                              m_channels});
    m_cycle = std::make_unique<MonitorCycle>(
        static_cast<MonitorHost&>(*this), m_services.clock, m_services.messages, m_sites,
        SiteCheckServices{m_services.fetcher, m_services.changeTest, *m_alerts,
                          m_services.history});
    connectParts();
}

void Watcher::detach() {
    disconnect(&m_services.pageMemory, nullptr, this, nullptr);
    disconnect(&m_services.readTimes, nullptr, this, nullptr);
    disconnect(&m_channels, nullptr, this, nullptr);
    disconnect(&m_sites, nullptr, this, nullptr);
    m_cycle.reset();
    m_alerts.reset();
    m_view = nullptr;
}

void Watcher::connectParts() {
    // Monitoring goes on without it. The next check's status line takes the place of the
    // message; the notification waits for a user who is away.
    const auto keepingFailed = [this](const QString& message) {
        setStatus(message);
        notify(message);
    };
    connect(&m_services.pageMemory, &KeptPageMemory::failed, this, keepingFailed);
    connect(&m_services.readTimes, &KeptReadTimes::failed, this, keepingFailed);
    connect(&m_channels, &ChannelDispatch::delivered, this,
            [this](ChannelId channel, const ChannelEvent& event, const Delivery& delivery) {
                m_alerts->noteDelivery(channel, event, delivery);
            });
    // A mark ticked or cleared is kept, as an added or removed entry is.
    connect(&m_sites, &SiteListModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (roles.contains(Qt::CheckStateRole)) {
                    save();
                }
            });
}

bool Watcher::switchOn(bool unattended) {
    if (!holdSiteList()) {
        selectOff();
        if (unattended) {
            setStatus(notWatchingReason());
        } else {
            showUserMessage(m_services.messages, notWatchingReason());
        }
        return false;
    }
    m_cycle->start(unattended);
    return true;
}

void Watcher::switchOff() {
    m_cycle->stop();
}

void Watcher::end() {
    m_cycle->stop();
    // Let go first: the next run, here or on another computer, takes the list without asking.
    m_siteFile.release();
}

void Watcher::setKeepWatching(bool on) {
    m_services.pageMemory.setKeeping(m_sites, on);
    // Not keeping watching, a page that cannot be read halts monitoring: no mark stays.
    if (!on) {
        m_sites.forgetFailures();
    }
}

std::optional<QString> Watcher::sendTestMail(const SiteOptions& page) {
    // No page changed: "%CHANGES%" stays empty.
    return emailSender().sendEmail({page.url, page.scanText, m_services.clock.now(), {}});
}

QString Watcher::channelSecret(ChannelId channel, bool askAgain) {
    if (channel == ChannelId::Command) {
        return {};
    }
    std::optional<QString>& cached = m_channelSecrets[size_t(channel)];
    if (!cached || askAgain) {
        const SecretStore::Read read = m_services.secrets.read(secretKey(channel));
        if (read.failure) {
            qCWarning(lcOrvedale).noquote()
                << QStringLiteral("%1's secret could not be read from the keyring: %2")
                       .arg(channelName(channel), *read.failure);
        }
        cached = read.value;
    }
    return *cached;
}

void Watcher::readChannelSecrets() {
    const ChannelSettings settings = readChannelSettings(m_services.settings);
    if (settings.ntfy.on) {
        channelSecret(ChannelId::Ntfy);
    }
    if (settings.webhook.on) {
        channelSecret(ChannelId::Webhook);
    }
}

void Watcher::keepChannelSecret(ChannelId channel, const QString& secret) {
    if (secret == channelSecret(channel)) {
        return;
    }
    if (const std::optional<QString> failure =
            m_services.secrets.write(secretKey(channel), secret)) {
        showUserMessage(m_services.messages,
                        QStringLiteral("%1's secret could not be kept: %2. It is used "
                                       "until Orvedale closes, and stored nowhere else.")
                            .arg(channelName(channel), *failure));
    }
    m_channelSecrets[size_t(channel)] = secret;
}

// The hosts of the clock, the alerts and the mail: what the view shows and holds.

bool Watcher::isMonitoringOn() const {
    return m_view->isMonitoringOn();
}

void Watcher::selectOff() {
    m_view->selectOff();
}

QString Watcher::waitText() const {
    return m_view->waitText();
}

void Watcher::setWaitText(const QString& text) {
    m_view->setWaitText(text);
}

void Watcher::showChecking(const WatchedPage& page) {
    m_view->showChecking(page);
}

AlertOptions Watcher::alertOptions() const {
    return m_view->alertOptions();
}

bool Watcher::isNetworkDown() const {
    return m_services.network && m_services.network->isDown();
}

void Watcher::setStatus(const QString& text) {
    m_view->setStatus(text);
}

void Watcher::notify(const QString& text) {
    m_services.notifier.notify(QLatin1String(publisher::kProductName), text);
}

void Watcher::refreshTray() {
    m_view->refreshTray();
}

PageTextFiles Watcher::pageTextFiles() const {
    return m_view->pageTextFiles();
}

EmailSettings Watcher::emailSettings() const {
    return m_view->emailSettings();
}

} // namespace orvedale
