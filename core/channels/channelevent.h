#pragma once

#include "core/changes/pagechange.h"
#include "core/sites/siteentry.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvedale {

// What a channel is told of: a change, a page that cannot be read (after the passes the
// notification waits for), a page readable again, or the user's Send Test.
enum class ChannelEventKind { Change, Unreadable, Readable, Test };

struct ChannelEvent {
    ChannelEventKind kind = ChannelEventKind::Change;
    QDateTime time;
    SiteOptions page;
    QStringList added; // whole runs, in page order
    QStringList removed;
    QString summary; // as the notification says it
    QString reason;  // why the page cannot be read
};

// "change", "unreadable", "readable", "test": the word in settings, the JSON and the command's
// environment.
QString eventName(ChannelEventKind kind);

ChannelEvent changeEvent(const SiteOptions& page, const QDateTime& at, const PageChange& change);
ChannelEvent unreadableEvent(const SiteOptions& page, const QDateTime& at, const QString& reason);
ChannelEvent readableEvent(const SiteOptions& page, const QDateTime& at);
ChannelEvent testEvent(const QDateTime& at);

// The web hook's documented body, version 1.
QByteArray eventJson(const ChannelEvent& event);

} // namespace orvedale
