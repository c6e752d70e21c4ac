#include "gui/alertdispatcher.h"

#include "core/alerts/pagetextfile.h"

#include "common/launchtoken.h"
#include "common/publisher.h"
#include "core/datetimetext.h"
#include "gui/windowplacement.h"

namespace orvedale {

AlertDispatcher::AlertDispatcher(AlertHost& host, AlertServices services)
    : m_host(host), m_services(services) {}

AlertDispatcher::~AlertDispatcher() {
    delete m_window;
    delete m_changesWindow;
}

bool AlertDispatcher::startSoundPlayer() {
    const QString argumentText =
        m_host.soundFilePath() + QLatin1String(kTokenSeparator) + QLatin1String(kLaunchToken);
    return m_services.soundPlayer.start(argumentText);
}

// Once for an alert window, not at every repeat.
void AlertDispatcher::reportPlayerFailure() {
    if (!m_playerFailureReported) {
        m_playerFailureReported = true;
        m_services.messages.showMessage(
            QStringLiteral("The sound player Tollak could not be started from the program's "
                           "folder"),
            QLatin1String(publisher::kApplicationTitle));
    }
}

void AlertDispatcher::raiseAlert() {
    if (!m_host.keepWatchingTicked()) {
        m_host.selectOff();
    }
    // A sound that cannot play takes nothing else of the alert with it.
    const bool soundFailed = m_host.playSoundTicked() && !startSoundPlayer();
    const std::optional<HitTexts> hit = m_services.changeTest.takeLastHit();
    const SiteOptions entry = m_host.editorOptions();
    const QDateTime now = m_services.clock.now();
    std::optional<PageChange> change;
    if (hit) {
        change = describeHit(*hit, entry);
        record(now, entry, *hit, *change);
    }
    if (m_host.emailTicked()) {
        m_services.email.sendEmail(change ? mailChanges(*change) : QString());
    }
    const QString& url = entry.url;
    const QString time = dateTimeText(now);
    const QString text = url + QStringLiteral(" Site Changed at ") + time;
    savePageTexts(text, hit);
    const bool loading = !m_window || m_window->isUnloaded();
    if (loading) {
        // A window closed by its OK button waits for the event loop to go; it goes now.
        delete m_window.data();
        m_window = new AlertWindow(m_services.clock, [this] { timerCheck(); });
        QObject::connect(m_window, &AlertWindow::whatChangedRequested, m_window,
                         [this] { showChanges(); });
        QObject::connect(m_window, &AlertWindow::historyRequested, m_window, [this] {
            // Opened from the alert, it must not lie under it.
            setTopMost(m_host.showHistory(), true);
        });
        m_playerFailureReported = false;
    }
    m_window->setAlertText(text);
    m_latest = {url, time, change};
    m_window->setChangesAvailable(change.has_value());
    if (loading) {
        m_window->centreOnScreen();
    }
    m_window->show();
    setTopMost(m_window, true);
    if (m_changesWindow && m_latest.change) {
        // An open changes window follows the newest alert and stays readable above it; the
        // alert keeps the focus.
        m_changesWindow->showChange(m_latest.url, m_latest.time, *m_latest.change);
        m_changesWindow->raise();
    }
    m_services.notifier.notify(QLatin1String(publisher::kProductName),
                               change ? text + QLatin1Char('\n') + firstChange(*change) : text);
    if (soundFailed) {
        reportPlayerFailure();
    }
}

// Before anything is shown, so that a crash after the alert loses nothing it told of. A history
// that cannot record says why in its window; the alert goes on.
void AlertDispatcher::record(const QDateTime& at, const SiteOptions& entry, const HitTexts& hit,
                             const PageChange& change) {
    const ChangedWords words = changedWords(change);
    m_services.history.record(
        {at, entry, hit.original, hit.changed, firstChange(change), words.added, words.removed});
}

void AlertDispatcher::showChanges() {
    if (!m_latest.change) {
        return;
    }
    if (!m_changesWindow) {
        m_changesWindow = new ChangesWindow;
        // On top as the alert is, and raised after it: above it, not under it.
        m_changesWindow->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    m_changesWindow->showChange(m_latest.url, m_latest.time, *m_latest.change);
    m_changesWindow->show();
    m_changesWindow->raise();
    m_changesWindow->activateWindow();
}

void AlertDispatcher::savePageTexts(const QString& header, const std::optional<HitTexts>& hit) {
    const PageTextFiles files = m_host.pageTextFiles();
    if (!hit) {
        return;
    }
    QStringList failures;
    const auto save = [&](const QString& path, const QString& text) {
        if (const std::optional<QString> reason = savePageText(path, text, files.append, header)) {
            failures << QStringLiteral("%1: %2").arg(path, *reason);
        }
    };
    if (files.saveOriginal && hit->original) {
        save(files.originalPath, *hit->original);
    }
    if (files.saveChanged) {
        save(files.changedPath, hit->changed);
    }
    if (!failures.isEmpty()) {
        m_services.messages.showMessage(QStringLiteral("The page text could not be saved to\r\n") +
                                            failures.join(QStringLiteral("\r\n")),
                                        QLatin1String(publisher::kApplicationTitle));
    }
}

void AlertDispatcher::timerCheck() {
    if (!m_host.playContinuouslyTicked()) {
        return;
    }
    if (!startSoundPlayer()) {
        reportPlayerFailure();
    }
}

} // namespace orvedale
