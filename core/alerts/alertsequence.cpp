#include "core/alerts/alertsequence.h"

#include "common/launchtoken.h"
#include "common/publisher.h"
#include "core/channels/channelevent.h"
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
        m_services.email.sendEmail(
            {hit.page.url, hit.page.scanText, hit.at, change ? mailChanges(*change) : QString()});
    }
    const QString time = dateTimeText(hit.at);
    const QString text = hit.page.url + QStringLiteral(" Site Changed at ") + time;
    if (hit.texts) {
        savePageTexts(text, *hit.texts);
    }
    m_services.view.showAlert({hit.page.url, time, text, change}, soundFailed);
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
        m_services.messages.showMessage(QStringLiteral("The page text could not be saved to\r\n") +
                                            failures.join(QStringLiteral("\r\n")),
                                        QLatin1String(publisher::kApplicationTitle));
    }
}

} // namespace orvedale
