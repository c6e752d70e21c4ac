#pragma once

#include "core/alerts/alertservices.h"
#include "core/alerts/pagetextfile.h"
#include "core/changes/pagechange.h"
#include "core/history/changehistory.h"
#include "core/messageboxes.h"
#include "core/monitor/sitecheck.h"

#include <optional>

namespace orvedale {

// What an alert reads of the window and asks of it.
class AlertHost {
public:
    virtual ~AlertHost() = default;
    virtual void selectOff() = 0;
    virtual AlertOptions alertOptions() const = 0;
    virtual PageTextFiles pageTextFiles() const = 0;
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
    MessageBoxes& messages;
    SoundPlayerLauncher& soundPlayer;
    EmailSender& email;
    ChangeHistory& history;
    AlertView& view;
    EventChannels& channels;
};

// Starts the sound player for a sound file; false when it cannot be started.
bool startSoundPlayer(SoundPlayerLauncher& launcher, const QString& soundFile);

// RaiseAlert: monitoring off unless it keeps watching, the sound first, then the record in the
// history, the e-mail, the page-text files, and only then what the user sees.
class AlertSequence final : public AlertDispatch {
public:
    AlertSequence(AlertHost& host, AlertSequenceServices services);
    void raiseAlert(const Hit& hit) override;

private:
    void savePageTexts(const QString& header, const HitTexts& texts);

    AlertHost& m_host;
    AlertSequenceServices m_services;
};

} // namespace orvedale
