#pragma once

#include "core/wholefile.h"

#include <QByteArray>
#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

namespace orvedale {

// One item of the site list: the entry text and its check mark.
struct SiteItem {
    QString text;
    bool ticked = false;
    bool operator==(const SiteItem& other) const {
        return ticked == other.ticked && text == other.text;
    }
};

// "True"/"False", TAB, the entry text, LF per item; CR LF after the last.
QByteArray encodeSiteFile(const QVector<SiteItem>& items);

struct DecodedSiteFile {
    QVector<SiteItem> items; // the items before the first bad line
    QString error;           // empty when the whole file was read
    int errorLine = 0;       // 1-based line of the bad check field
};

// UTF-8 when the bytes are UTF-8, else windows-1252; CRs before a line end are no part of it.
DecodedSiteFile decodeSiteFile(QByteArrayView bytes);

// The site file `data.txt`: read once at start, rewritten whole at every list change.
class SiteFile {
public:
    explicit SiteFile(QString path, FolderSync syncFolder = syncFolderToDisk);
    ~SiteFile();

    struct Loaded {
        QVector<SiteItem> items;
        QString message; // what to tell the user; empty when all went well
    };
    // `now` names the copy that keeps a file whose reading stopped at a bad line.
    Loaded load(const QDateTime& now);

    // The old file stays intact until the new one is complete and on disk; a file that was not
    // a regular one, or far too large, is never written over. Returns the message for a failure.
    std::optional<QString> save(const QVector<SiteItem>& items);

    QString path() const { return m_path; }
    QString lockPath() const { return m_path + QStringLiteral(".lock"); }
    // Another run of Orvedale holds the list: this one reads it and saves nothing to it.
    bool inUseElsewhere() const { return !m_inUseBy.isEmpty(); }
    // Tries again to hold the list, which a run that has ended since leaves free; true when held.
    bool holdList();
    // The computer named by the lock of another run, when it is not this one: whether that run
    // still runs cannot be known from here.
    const QString& otherComputer() const { return m_otherComputer; }
    // Takes over the lock of a run on another computer, once the user has said it has ended.
    bool takeOverFromOtherComputer();
    // The run named by the lock, while another holds it, and what the user can do about it.
    const QString& heldBy() const { return m_inUseBy; }
    QString whatToDo() const;
    // The lock was taken over since the list was read or saved here.
    bool takenOver() const { return !m_takenOverFrom.isEmpty(); }
    // `items` are the list as this run last read or wrote it.
    bool unchangedHere(const QVector<SiteItem>& items) const {
        return encodeSiteFile(items) == m_knownBytes;
    }
    // What a save that took the list over has to say, once; empty otherwise.
    QString takeNotice();
    // Lets another run hold the list, at the end of this one.
    void release();

    // data.txt in the program's folder, or in the user's data folder when that cannot be written.
    static QString locate(const QString& programFolder);

private:
    QString refusal(const FileRead& unsafe) const;
    void claim();
    void noteTakeOver();
    Loaded read(const QDateTime& now);

    QString m_path;
    std::unique_ptr<QLockFile> m_lock; // beside the file: one run at a time writes it
    QString m_inUseBy;                 // the run that holds it, when another does
    QString m_otherComputer;
    QString m_takenOverFrom; // set when the lock was taken over, until the next save
    QString m_notice;
    QByteArray m_knownBytes; // the file as this run last read or wrote it
    FolderSync m_syncFolder;
    QString m_keepCopyAs; // set when lines were left unread: copied here before the next save
};

} // namespace orvedale
