#pragma once

#include "core/alerts/alertservices.h"
#include "core/clock.h"
#include "core/mail/mailmessage.h"
#include "core/mail/smtptransport.h"

namespace orvedale {

// The e-mail panel: the user's server and the mail, with placeholders not yet filled in.
struct EmailSettings {
    QString server;
    bool authenticate = false;
    QString userName;
    QString password;
    QString from;
    QString to;
    QString subject;
    QString message;
};

// The e-mail panel as it stands when a mail is sent, and who hears of a mail that failed.
class EmailHost {
public:
    virtual ~EmailHost() = default;
    virtual EmailSettings emailSettings() const = 0;
    // The mail about `url` (empty for a notice of Orvedale's own) was not sent, and why.
    virtual void mailFailed(const QString& url, const QString& text) = 0;
};

// Without a password no login is tried: the mail is not sent, for this reason.
inline const char* const kNoPasswordText = "no password \u2014 type it, or tick Remember";

// SendEmail: the placeholders filled in, the mail handed to the user's SMTP server, and any
// failure told to the host as "Error ", its number, a line break and its description.
class SmtpEmailSender final : public EmailSender {
public:
    SmtpEmailSender(EmailHost& host, Clock& clock, MailTransportOptions transport = {});
    void sendEmail(const Page& page) override;
    void sendNotice(const QString& subject, const QString& text) override;

private:
    void send(const QString& url, const EmailSettings& email, const MailContent& content);

    EmailHost& m_host;
    Clock& m_clock;
    MailTransportOptions m_transport;
};

} // namespace orvedale
