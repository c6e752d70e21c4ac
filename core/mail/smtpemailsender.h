#pragma once

#include "core/clock.h"
#include "core/mail/emailsender.h"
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

// The e-mail panel as it stands when a mail is sent.
class EmailHost {
public:
    virtual ~EmailHost() = default;
    virtual EmailSettings emailSettings() const = 0;
};

// SendEmail: the placeholders filled in, the mail handed to the user's SMTP server, and any
// failure returned as "Error ", its number, a line break and its description.
class SmtpEmailSender final : public EmailSender {
public:
    SmtpEmailSender(EmailHost& host, Clock& clock, MailTransportOptions transport = {});
    std::optional<QString> sendEmail(const Page& page) override;
    std::optional<QString> sendNotice(const QString& subject, const QString& text) override;

private:
    std::optional<QString> send(const EmailSettings& email, const MailContent& content);

    EmailHost& m_host;
    Clock& m_clock;
    MailTransportOptions m_transport;
};

} // namespace orvedale
