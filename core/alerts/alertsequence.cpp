#include "core/alerts/alertsequence.h"

#include "common/launchtoken.h"
#include "common/publisher.h"
#include "core/datetimetext.h"

#include <QStringList>

namespace orvedale {

bool startSoundPlayer(SoundPlayerLauncher& launcher, const QString& soundFile) {
    return launcher.start(soundFile + QLatin1String(kTokenSeparator) + QLatin1String(kLaunchToken));
}

AlertSequence::AlertSequence(AlertHost& host, AlertSequenceServices services)
    : m_host(host), m_services(services) {}

void AlertSequence::raiseAlert(const Hit& hit) {
    const AlertOptions options = m_host.alertOptions();
    if (!options.keepWatching) {
        m_host.selectOff();
    }
    // A sound that cannot play takes nothing else of the alert with it.
    const bool soundFailed =
        options.playSound && !startSoundPlayer(m_services.soundPlayer, options.soundFilePath);
    std::optional<PageChange> change;
    if (hit.texts) {
        change = describeHit(*hit.texts, hit.page);
        // Before anything is shown, so that a crash after the alert loses nothing it told of. A
        // history that cannot record says why in its window; the alert goes on.
        const ChangedWords words = changedWords(*change);
        m_services.history.record({hit.at,
                                   hit.page,
                                   hit.texts->original,
                                   hit.texts->changed,
                                   changeSummary(*change),
                                   words.added,
                                   words.removed,
                                   {}});
    }
    // Handed on at once; the channels deliver while the alert is shown.
    m_services.channels.send(changeEvent(hit.page, hit.at, change.value_or(PageChange())));
    if (options.sendEmail) {
        if (const std::optional<QString> failure =
                m_services.email.sendEmail({hit.page.url, hit.page.scanText, hit.at,
                                            change ? mailChanges(*change) : QString()})) {
            noteMailFailure(hit.page, *failure, options.keepWatching);
        }
    }
    const QString time = dateTimeText(hit.at);
    const QString text = hit.page.url + QStringLiteral(" Site Changed at ") + time;
    if (hit.texts) {
        savePageTexts(text, *hit.texts);
    }
    m_services.view.showAlert({hit.page.url, time, text, change}, soundFailed);
}

void AlertSequence::tellUnreadable(const SiteOptions& page, const Unreadable& spell) {
    const QString text = QStringLiteral("%1 could not be read since %2: %3")
                             .arg(page.url, dateTimeText(spell.since), spell.reason);
    notify(text);
    const AlertOptions options = m_host.alertOptions();
    if (options.sendEmail) {
        if (const std::optional<QString> failure = m_services.email.sendNotice(
                QStringLiteral("Orvedale: %1 cannot be read").arg(page.url), text)) {
            noteMailFailure(page, *failure, options.keepWatching);
        }
    }
    m_services.channels.send(unreadableEvent(page, m_services.clock.now(), spell.reason));
}

void AlertSequence::tellReadableAgain(const SiteOptions& page) {
    notify(QStringLiteral("%1 can be read again").arg(page.url));
    m_services.channels.send(readableEvent(page, m_services.clock.now()));
}

// Keeping watching, a box would hold the pass until someone comes: the user is told another
// way, and the history keeps it beside the page's alert.
void AlertSequence::noteMailFailure(const SiteOptions& page, const QString& failure,
                                    bool keepWatching) {
    if (!keepWatching) {
        showUserMessage(m_services.messages, mailFailureMessage(failure));
        return;
    }
    const QString told = QStringLiteral("An e-mail alert was not sent: ") + failure.simplified();
    notify(told);
    m_host.setStatus(told);
    m_services.history.recordNotDelivered(page, m_services.clock.now(),
                                          QStringLiteral("Not delivered by e-mail: ") +
                                              failure.simplified());
}

void AlertSequence::noteDelivery(ChannelId channel, const ChannelEvent& event,
                                 const Delivery& delivery) {
    if (delivery.delivered) {
        m_failingChannels.remove(channel);
        return;
    }
    m_services.history.recordNotDelivered(
        event.page, event.time,
        QStringLiteral("Not delivered by %1: %2").arg(channelName(channel), delivery.status));
    // Once while the channel keeps failing, not at every alert.
    if (!m_failingChannels.contains(channel)) {
        m_failingChannels.insert(channel);
        m_host.setStatus(QStringLiteral("An alert of %1 was not delivered by %2: %3")
                             .arg(event.page.url, channelName(channel), delivery.status));
    }
}

void AlertSequence::notify(const QString& text) {
    m_services.notifier.notify(QLatin1String(publisher::kProductName), text);
}

void AlertSequence::savePageTexts(const QString& header, const HitTexts& texts) {
    const PageTextFiles files = m_host.pageTextFiles();
    QStringList failures;
    const auto save = [&](const QString& path, const QString& text) {
        if (const std::optional<QString> reason = savePageText(path, text, files.append, header)) {
            failures << QStringLiteral("%1: %2").arg(path, *reason);
        }
    };
    if (files.saveOriginal && texts.original) {
        save(files.originalPath, *texts.original);
    }
    if (files.saveChanged) {
        save(files.changedPath, texts.changed);
    }
    if (!failures.isEmpty()) {
        showUserMessage(m_services.messages,
                        QStringLiteral("The page text could not be saved to\r\n") +
                            failures.join(QStringLiteral("\r\n")));
    }
}

} // namespace orvedale
