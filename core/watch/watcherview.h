#pragma once

#include "core/alerts/alertoptions.h"
#include "core/alerts/pagetextfile.h"
#include "core/mail/smtpemailsender.h"
#include "core/sites/watchedpage.h"

#include <QString>

namespace orvedale {

// What the watching shows and what it reads of the controls the user set: the main window.
class WatcherView {
public:
    virtual ~WatcherView() = default;
    virtual bool isMonitoringOn() const = 0; // "On" selected
    virtual void selectOff() = 0;            // selects "Off", which stops the clock
    virtual QString waitText() const = 0;
    virtual void setWaitText(const QString& text) = 0;
    // Shows the entry being checked, as far as its fields can be read.
    virtual void showChecking(const WatchedPage& page) = 0;
    virtual AlertOptions alertOptions() const = 0;
    virtual PageTextFiles pageTextFiles() const = 0;
    virtual EmailSettings emailSettings() const = 0;
    virtual void setStatus(const QString& text) = 0;
    // The tray's tip follows the status line and the page being checked.
    virtual void refreshTray() = 0;
};

} // namespace orvedale
