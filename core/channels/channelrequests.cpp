#include "core/channels/channelrequests.h"

#include "core/channels/ntfypublish.h"
#include "core/channels/webhooktemplate.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace orvedale {

std::variant<QList<QByteArray>, QString> headerLines(const QString& text) {
    // No control character but a tab in a value: a bare CR would start a header of its own.
    static const QRegularExpression line(
        QStringLiteral("^([A-Za-z0-9._-]+)[ \\t]*:[ \\t]*([^\\x00-\\x08\\x0a-\\x1f\\x7f]*)$"));
    QList<QByteArray> headers;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString written = lines.at(n).trimmed();
        if (written.isEmpty()) {
            continue;
        }
        const QRegularExpressionMatch match = line.match(written);
        if (!match.hasMatch()) {
            return QStringLiteral("Header line %1 is not \"Name: value\": %2")
                .arg(n + 1)
                .arg(written);
        }
        headers << (match.captured(1) + QStringLiteral(": ") + match.captured(2)).toUtf8();
    }
    return headers;
}

std::variant<HttpRequest, QString> ntfyRequest(const NtfySettings& ntfy, const QString& secret,
                                               const ChannelEvent& event) {
    if (ntfy.topic.trimmed().isEmpty()) {
        return QStringLiteral("ntfy needs a topic");
    }
    HttpRequest request;
    QString server = ntfy.server.trimmed();
    while (server.endsWith(QLatin1Char('/'))) {
        server.chop(1);
    }
    request.url = server + QLatin1Char('/');
    request.headers = {"Content-Type: application/json"};
    request.body = ntfyPublishJson(event, ntfy.topic.trimmed());
    switch (ntfy.auth) {
    case NtfyAuth::None:
        break;
    case NtfyAuth::Token:
        if (secret.isEmpty()) {
            return QStringLiteral("ntfy's access token is not set");
        }
        request.headers << "Authorization: Bearer " + secret.toUtf8();
        break;
    case NtfyAuth::Password:
        if (ntfy.user.isEmpty() || secret.isEmpty()) {
            return QStringLiteral("ntfy's user or password is not set");
        }
        request.user = ntfy.user.toUtf8();
        request.password = secret.toUtf8();
        break;
    }
    return request;
}

std::variant<HttpRequest, QString>
webhookRequest(const WebhookSettings& webhook, const QString& secret, const ChannelEvent& event) {
    if (webhook.url.trimmed().isEmpty()) {
        return QStringLiteral("the web hook needs an address");
    }
    auto headers = headerLines(webhook.headers);
    if (const QString* problem = std::get_if<QString>(&headers)) {
        return *problem;
    }
    HttpRequest request;
    request.method = webhook.method.toUtf8();
    request.url = webhook.url.trimmed();
    request.headers = std::get<QList<QByteArray>>(headers);
    const QByteArray secretMark = "{{secret}}";
    for (QByteArray& header : request.headers) {
        if (!header.contains(secretMark)) {
            continue;
        }
        // A line break in the secret would start a header of its own.
        if (secret.isEmpty() || std::any_of(secret.cbegin(), secret.cend(), [](QChar c) {
                return c.unicode() < 0x20 || c.unicode() == 0x7f;
            })) {
            return QStringLiteral("the web hook's secret header value is not set, or holds a "
                                  "control character");
        }
        header.replace(secretMark, secret.toUtf8());
    }
    QString given; // the user's own Content-Type
    for (const QByteArray& header : request.headers) {
        if (header.toLower().startsWith("content-type:")) {
            given = QString::fromUtf8(header.mid(13)).trimmed();
        }
    }
    const bool json = webhook.body.isEmpty() || isJsonBody(given, webhook.body);
    request.body =
        webhook.body.isEmpty() ? eventJson(event) : fillTemplate(webhook.body, event, json);
    if (given.isEmpty()) {
        request.headers.prepend(json ? QByteArray("Content-Type: application/json")
                                     : QByteArray("Content-Type: text/plain; charset=utf-8"));
    }
    return request;
}

} // namespace orvedale
