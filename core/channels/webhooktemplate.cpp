#include "core/channels/webhooktemplate.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvedale {
namespace {

QString valueOf(const QString& name, const ChannelEvent& event) {
    if (name == QLatin1String("url")) {
        return event.page.url;
    }
    if (name == QLatin1String("summary")) {
        return event.summary;
    }
    if (name == QLatin1String("added")) {
        return event.added.join(QLatin1Char('\n'));
    }
    if (name == QLatin1String("removed")) {
        return event.removed.join(QLatin1Char('\n'));
    }
    if (name == QLatin1String("time")) {
        return event.time.toUTC().toString(Qt::ISODate);
    }
    if (name == QLatin1String("event")) {
        return eventName(event.kind);
    }
    return QStringLiteral("{{") + name + QStringLiteral("}}"); // not ours: as written
}

QString jsonInside(const QString& text) {
    const QByteArray quoted = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(quoted.mid(2, quoted.size() - 4)); // ["..."]
}

} // namespace

QByteArray fillTemplate(const QString& bodyTemplate, const ChannelEvent& event, bool json) {
    QString body;
    body.reserve(bodyTemplate.size());
    qsizetype at = 0;
    while (at < bodyTemplate.size()) {
        const qsizetype open = bodyTemplate.indexOf(QLatin1String("{{"), at);
        const qsizetype close = open < 0 ? -1 : bodyTemplate.indexOf(QLatin1String("}}"), open + 2);
        if (close < 0) {
            body += bodyTemplate.sliced(at);
            break;
        }
        body += bodyTemplate.sliced(at, open - at);
        const QString value = valueOf(bodyTemplate.sliced(open + 2, close - open - 2), event);
        body += json ? jsonInside(value) : value;
        at = close + 2;
    }
    return body.toUtf8();
}

bool isJsonBody(const QString& contentType, const QString& bodyTemplate) {
    if (!contentType.isEmpty()) {
        return contentType.contains(QLatin1String("json"), Qt::CaseInsensitive);
    }
    QJsonParseError error{};
    QJsonDocument::fromJson(fillTemplate(bodyTemplate, ChannelEvent(), true), &error);
    return error.error == QJsonParseError::NoError;
}

} // namespace orvedale
