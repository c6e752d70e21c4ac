#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvedale {

// Without a password no login is tried: the mail is not sent, for this reason.
inline const char* const kNoPasswordText = "no password \u2014 type it, or tick Remember";

// A failed mail as a box says it: the server's own errors stand alone; a missing password is a
// reason, not a sentence.
inline QString mailFailureMessage(const QString& failure) {
    return failure == QString::fromUtf8(kNoPasswordText)
               ? QStringLiteral("E-mail not sent: ") + failure
               : failure;
}

// Sends the notification e-mail; each call returns why its mail was not sent, or nothing.
class EmailSender {
public:
    virtual ~EmailSender() = default;
    // What the placeholders of the user's mail are filled with.
    struct Page {
        QString url;      // "%WEBPAGE%"
        QString scanText; // "%SCANTEXT%"
        QDateTime at;     // "%CHANGETIME%"
        QString changes;  // "%CHANGES%": what changed on the page, empty for a test mail
    };
    virtual std::optional<QString> sendEmail(const Page& page) = 0;
    // A mail of Orvedale's own to the same address, not the user's form for a change.
    virtual std::optional<QString> sendNotice(const QString& subject, const QString& text) = 0;
};

} // namespace orvedale
