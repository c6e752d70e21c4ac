#include "core/channels/channelevent.h"

#include "core/sites/pagefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvedale {

QString eventName(ChannelEventKind kind) {
    switch (kind) {
    case ChannelEventKind::Change:
        return QStringLiteral("change");
    case ChannelEventKind::Unreadable:
        return QStringLiteral("unreadable");
    case ChannelEventKind::Readable:
        return QStringLiteral("readable");
    case ChannelEventKind::Test:
        return QStringLiteral("test");
    }
    return {};
}

ChannelEvent changeEvent(const SiteOptions& page, const QDateTime& at, const PageChange& change) {
    ChangedRuns runs = changedRuns(change);
    return {ChannelEventKind::Change, at, page, std::move(runs.added), std::move(runs.removed),
            changeSummary(change),    {}};
}

ChannelEvent unreadableEvent(const SiteOptions& page, const QDateTime& at, const QString& reason) {
    return {ChannelEventKind::Unreadable,
            at,
            page,
            {},
            {},
            QStringLiteral("The page cannot be read: ") + reason,
            reason};
}

ChannelEvent readableEvent(const SiteOptions& page, const QDateTime& at) {
    return {ChannelEventKind::Readable,
            at,
            page,
            {},
            {},
            QStringLiteral("The page can be read again"),
            {}};
}

ChannelEvent testEvent(const QDateTime& at) {
    SiteOptions page;
    page.url = QStringLiteral("https://example.org/");
    return {ChannelEventKind::Test,
            at,
            page,
            {QStringLiteral("a test")},
            {},
            QStringLiteral("A test from Orvedale"),
            {}};
}

QByteArray eventJson(const ChannelEvent& event) {
    const SiteOptions& page = event.page;
    const QJsonObject object{
        {QStringLiteral("schema"), 1},
        {QStringLiteral("event"), eventName(event.kind)},
        {QStringLiteral("time"), event.time.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("page"), QJsonObject{{QStringLiteral("url"), page.url},
                                             {QStringLiteral("read"), pageReadName(page)},
                                             {QStringLiteral("test"), pageTestName(page)},
                                             {QStringLiteral("selector"), page.selector}}},
        {QStringLiteral("added"), QJsonArray::fromStringList(event.added)},
        {QStringLiteral("removed"), QJsonArray::fromStringList(event.removed)},
        {QStringLiteral("summary"), event.summary},
        {QStringLiteral("reason"), event.reason},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace orvedale
