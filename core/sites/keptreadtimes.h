#pragma once

#include "core/sites/readtimesstore.h"
#include "core/sites/sitelistmodel.h"

#include <QObject>
#include <QString>

#include <optional>

namespace orvedale {

// Keeps, between runs, when each page on an interval of its own last began a read: after a
// restart it is read when its interval has passed, not at once. Pages read at every pass need
// no time kept.
class KeptReadTimes final : public QObject {
    Q_OBJECT
public:
    explicit KeptReadTimes(ReadTimesStore store);

    // The list just loaded, before its first pass, by the run that keeps it: its pages get back
    // when they were last read, and every later read of a page on its own interval is kept.
    // Again when the run takes the list over: a read this run began since stays.
    void start(SiteListModel& pages);

Q_SIGNALS:
    // Told once, not at every read, until a write goes well again; monitoring goes on.
    void failed(const QString& message);

private:
    void keep(const SiteListModel& pages);

    ReadTimesStore m_store;
    QMetaObject::Connection m_keeping;
    bool m_failing = false;
};

} // namespace orvedale
