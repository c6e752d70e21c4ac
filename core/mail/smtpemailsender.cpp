#include "core/mail/smtpemailsender.h"

#include "core/datetimetext.h"
#include "core/mail/mailmessage.h"
#include "core/mail/smtptransport.h"

#include <QEventLoop>
#include <QUuid>

#include <optional>
#include <thread>
#include <utility>

namespace orvedale {

SmtpEmailSender::SmtpEmailSender(EmailHost& host, Clock& clock, MailTransportOptions transport)
    : m_host(host), m_clock(clock), m_transport(std::move(transport)) {}

std::optional<QString> SmtpEmailSender::sendEmail(const Page& page) {
    EmailSettings email = m_host.emailSettings();
    const auto at = [&page] { return dateTimeText(page.at); };
    MailContent content;
    content.from = email.from;
    content.to = email.to;
    content.subject = expandPlaceholders(email.subject, page.url, at, page.scanText, page.changes);
    content.body = expandPlaceholders(email.message, page.url, at, page.scanText, page.changes);
    return send(email, content);
}

std::optional<QString> SmtpEmailSender::sendNotice(const QString& subject, const QString& text) {
    EmailSettings email = m_host.emailSettings();
    MailContent content;
    content.from = email.from;
    content.to = email.to;
    content.subject = subject;
    content.body = text;
    return send(email, content);
}

std::optional<QString> SmtpEmailSender::send(const EmailSettings& email,
                                             const MailContent& content) {
    // A login without a password could only fail, after the server's wait, with the wrong cause.
    if (email.authenticate && email.password.isEmpty()) {
        return QString::fromUtf8(kNoPasswordText);
    }
    SmtpSettings settings{email.server, email.authenticate, email.userName, email.password,
                          m_transport};
    const QString domain = content.from.section(QLatin1Char('@'), 1).trimmed();
    const QByteArray messageId =
        QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
        (domain.isEmpty() ? QByteArray("orvedale.invalid") : domain.toUtf8());
    const QByteArray message = buildMailMessage(content, m_clock.now(), messageId);

    // The transfer runs beside the window, which keeps drawing while it waits.
    std::optional<SmtpFailure> failure;
    QEventLoop loop;
    std::thread transfer([&] {
        failure = sendSmtpMail(settings, content.from, content.to, message);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    transfer.join();
    settings.password.fill(QLatin1Char('\0'));

    if (!failure) {
        return std::nullopt;
    }
    return QStringLiteral("Error ") + QString::number(failure->code) + QStringLiteral("\r\n") +
           failure->description;
}

} // namespace orvedale
