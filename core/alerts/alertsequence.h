#pragma once

#include "core/alerts/alertservices.h"
#include "core/alerts/hit.h"
#include "core/alerts/pagetextfile.h"
#include "core/changes/pagechange.h"
#include "core/channels/channeldispatch.h"
#include "core/channels/channelevent.h"
#include "core/clock.h"
#include "core/history/changehistory.h"
#include "core/mail/emailsender.h"
#include "core/messageboxes.h"
#include "core/sites/watchedpage.h"

#include <QSet>

#include <optional>

namespace orvedale {

// What an alert reads of the window and asks of it.
class AlertHost {
public:
    virtual ~AlertHost() = default;
    virtual void selectOff() = 0;
    virtual AlertOptions alertOptions() const = 0;
    virtual PageTextFiles pageTextFiles() const = 0;
    virtual void setStatus(const QString& text) = 0;
};

// An alert as the user is shown it, once it is recorded.
struct ShownAlert {
    QString url;
    QString time;                     // when the change was seen, as the alert says it
    QString text;                     // "<url> Site Changed at <time>"
    std::optional<PageChange> change; // none when the alert knows no texts
};

// The alert window and the desktop notification.
class AlertView {
public:
    virtual ~AlertView() = default;
    // `soundFailed`: the sound player could not be started for this alert.
    virtual void showAlert(const ShownAlert& alert, bool soundFailed) = 0;
};

struct AlertSequenceServices {
    Clock& clock;
    MessageBoxes& messages;
    SoundPlayerLauncher& soundPlayer;
    EmailSender& email;
    DesktopNotifier& notifier;
    ChangeHistory& history;
    AlertView& view;
    EventChannels& channels;
};

// Starts the sound player for a sound file; false when it cannot be started.
bool startSoundPlayer(SoundPlayerLauncher& launcher, const QString& soundFile);

// Everything the user is told of the watched pages, each recorded before it is told.
class AlertSequence {
public:
    AlertSequence(AlertHost& host, AlertSequenceServices services);

    // RaiseAlert: monitoring off unless it keeps watching, the sound first, then the record in
    // the history, the e-mail, the page-text files, and only then what the user sees.
    void raiseAlert(const Hit& hit);
    // Keeping watching, a page that could not be read for some passes, and its return.
    void tellUnreadable(const SiteOptions& page, const Unreadable& spell);
    void tellReadableAgain(const SiteOptions& page);
    // A channel's delivery came back: a failure is kept in the history and shown once while the
    // channel keeps failing.
    void noteDelivery(ChannelId channel, const ChannelEvent& event, const Delivery& delivery);

private:
    void savePageTexts(const QString& header, const HitTexts& texts);
    void noteMailFailure(const SiteOptions& page, const QString& failure, bool keepWatching);
    void notify(const QString& text);

    AlertHost& m_host;
    AlertSequenceServices m_services;
    QSet<ChannelId> m_failingChannels;
};

} // namespace orvedale
