#pragma once

#include "core/clock.h"
#include "core/history/historyschema.h"
#include "core/sites/siteentry.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>

class QSqlError;
class QSqlRecord;

namespace orvedale {

// How far the history may grow; the oldest records go first.
struct HistoryBounds {
    int perEntry = 200;                      // records per entry (changes and failures)
    qint64 totalBytes = 256LL * 1024 * 1024; // the database's pages in use
};

// One change as the alert knew it.
struct ChangeRecord {
    QDateTime at;
    SiteOptions entry; // the URL and the options that shaped the text
    std::optional<QString> remembered;
    QString read;
    QString summary; // the notification's line: "£10 → £12"
    QString added;   // the added words, for export
    QString removed;
    // Why a change the page's rules keep from alerting did not alert; empty for an alert.
    QString notAlerted;
};

// A page that could not be read for a while (while monitoring keeps watching).
struct FailureRecord {
    QDateTime since;
    SiteOptions entry;
    QString reason;
};

// A record read back in full.
struct StoredRecord {
    enum class Kind { Change, Failure, OptionsChanged, NotAlerted, NotDelivered };
    Kind kind = Kind::Change;
    QDateTime at;
    std::optional<QDateTime> until; // a failure's recovery
    SiteOptions entry;
    QString summary;
    std::optional<QString> remembered;
    std::optional<QString> read;
};

// One line of the list, as the window, the export and the command line show it.
struct HistoryRow {
    qint64 id = 0;
    StoredRecord::Kind kind = StoredRecord::Kind::Change;
    QDateTime at;
    std::optional<QDateTime> until;
    QString url;
    QString summary;
    QString added;
    QString removed;
};

// "Could not be read: … (until 12/17/26 9:00:00 AM)", or "(still)"; a change's summary as it is.
QString shownSummary(const HistoryRow& row, const QLocale& locale = QLocale());

// The summary of a marker row: the entry's options were edited, its text read anew from there.
inline const char* const kOptionsChangedSummary = "Options changed";

// A row of ChangeHistory::rowsQuery().
HistoryRow historyRow(const QSqlRecord& record);

// Every hit and every episode of an unreadable page, in one SQLite file of the user's own:
// write-ahead log, one transaction per record, bounded per entry and in all. A file that
// cannot be used is kept aside or left alone; recording then fails with a reason and
// nothing else stops.
class ChangeHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = kHistorySchemaVersion;

    explicit ChangeHistory(const QString& filePath, HistoryBounds bounds = {});
    ~ChangeHistory() override;

    // $XDG_DATA_HOME/Orvedale 2.1/history.sqlite
    static QString defaultFilePath();

    // Each opens the file first when it is not open yet; false when nothing was stored.
    bool record(const ChangeRecord& change);
    bool recordFailure(const FailureRecord& failure);
    bool recordRecovery(const SiteOptions& entry, const QDateTime& at);
    // The entry now has these options, which read its page into another text.
    bool recordOptionsChanged(const SiteOptions& entry, const QDateTime& at);
    // A channel could not deliver what it was told of the entry: "ntfy: not delivered, HTTP 503".
    bool recordNotDelivered(const SiteOptions& entry, const QDateTime& at, const QString& summary);

    std::optional<StoredRecord> load(qint64 id);

    // Newest first; `filter` is found in the address or the summary, any case; a negative
    // limit gives all; alerts only leaves out the changes that did not alert. None when the
    // file cannot be read: problem() says why.
    std::optional<QVector<HistoryRow>> rows(const QString& filter = {}, int limit = -1,
                                            bool alertsOnly = false);
    // The SQL of that list and its values, for a model that pages through it.
    static QString rowsQuery(const QString& filter, QVariantList& values, bool alertsOnly = false);

    // Why the latest attempt could not record, or open; empty when all is well.
    QString problem() const { return m_problem; }
    // Where an unreadable file was moved, when one was.
    QString keptAside() const { return m_keptAside; }
    QString filePath() const { return m_path; }

    // The open connection, for a list model; invalid when the file cannot be used.
    QSqlDatabase database() const;
    bool open();

Q_SIGNALS:
    void recorded();

private:
    bool prepareFile();
    bool migrate();
    void close();
    bool setAside();
    std::optional<qint64> storedEntry(const SiteOptions& entry, QSqlError& error);
    std::optional<qint64> knownEntry(const SiteOptions& entry, QSqlError& error);
    std::optional<qint64> textId(const QString& text, QSqlError& error);
    bool remove(const QString& idsQuery, const QVariantList& values, QSqlError& error);
    qint64 bytesInUse(QSqlError& error);
    bool prune(qint64 entry, QSqlError& error);
    bool fail(const QString& what, const QString& reason);
    // A row of its own beside the entry's changes: a marker or a note.
    bool recordNote(const QString& what, StoredRecord::Kind kind, const SiteOptions& entry,
                    const QDateTime& at, const QString& summary);
    template <class Work> bool transaction(const QString& what, Work work);
    // The error that stopped the work, rolled back; none when it was committed.
    template <class Work> QSqlError runTransaction(Work work);

    QString m_path;
    QString m_connection;
    HistoryBounds m_bounds;
    QString m_problem;
    QString m_keptAside;
    bool m_open = false;
};

} // namespace orvedale
