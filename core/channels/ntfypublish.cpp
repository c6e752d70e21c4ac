#include "core/channels/ntfypublish.h"

#include "core/channels/utf8cut.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvedale {
namespace {

int priorityOf(ChannelEventKind kind) {
    switch (kind) {
    case ChannelEventKind::Unreadable:
        return 4;
    case ChannelEventKind::Readable:
        return 2;
    case ChannelEventKind::Change:
    case ChannelEventKind::Test:
        break;
    }
    return 3;
}

QString tagOf(ChannelEventKind kind) {
    switch (kind) {
    case ChannelEventKind::Unreadable:
        return QStringLiteral("warning");
    case ChannelEventKind::Readable:
        return QStringLiteral("white_check_mark");
    case ChannelEventKind::Change:
    case ChannelEventKind::Test:
        break;
    }
    return QStringLiteral("eyes");
}

} // namespace

QByteArray ntfyPublishJson(const ChannelEvent& event, const QString& topic) {
    QString message = event.summary;
    if (event.kind == ChannelEventKind::Change) {
        // As the notification says it, but with every change the limit leaves room for.
        QStringList lines;
        if (!event.added.isEmpty()) {
            lines << QStringLiteral("added: ") + event.added.join(QStringLiteral(" … "));
        }
        if (!event.removed.isEmpty()) {
            lines << QStringLiteral("removed: ") + event.removed.join(QStringLiteral(" … "));
        }
        if (!lines.isEmpty()) {
            message = lines.join(QLatin1Char('\n'));
        }
    }
    const QJsonObject object{
        {QStringLiteral("topic"), topic},
        {QStringLiteral("title"), event.page.url},
        {QStringLiteral("message"), QString::fromUtf8(cutUtf8(message, kNtfyMessageBytes))},
        {QStringLiteral("click"), event.page.url},
        {QStringLiteral("tags"), QJsonArray{tagOf(event.kind)}},
        {QStringLiteral("priority"), priorityOf(event.kind)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace orvedale
