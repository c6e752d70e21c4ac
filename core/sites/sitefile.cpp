#include "core/sites/sitefile.h"

#include "core/legacytext.h"
#include "core/valueforms.h"
#include "core/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QSysInfo>

#include <algorithm>
#include <utility>

namespace orvedale {
namespace {

const QByteArray kTrue = QByteArrayLiteral("True");
const QByteArray kFalse = QByteArrayLiteral("False");

// Far above any real list, and small enough to read without harm.
constexpr qint64 kMaxSiteFileBytes = qint64(256) << 20;

QString uniqueCopyPath(const QString& path, const QDateTime& now) {
    const QString stem = path + QLatin1Char('.') + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stem + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(candidate); ++n) {
        candidate = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".bak");
    }
    return candidate;
}

} // namespace

QByteArray encodeSiteFile(const QVector<SiteItem>& items) {
    QByteArray bytes;
    qsizetype size = 2;
    for (const SiteItem& item : items) {
        size += item.text.size() + 7;
    }
    bytes.reserve(size);
    for (const SiteItem& item : items) {
        bytes += item.ticked ? kTrue : kFalse;
        bytes += '\t';
        bytes += item.text.toUtf8();
        bytes += '\n';
    }
    bytes += "\r\n";
    return bytes;
}

DecodedSiteFile decodeSiteFile(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    // Older software wrote the Windows code page: any file that is not UTF-8 is read as that,
    // so every character survives (and is saved as UTF-8 from then on).
    const bool utf8 = QByteArrayView(bytes).isValidUtf8();
    // Only the mark at the very start of the file is not content: one that begins a field is
    // kept (fromUtf8 would drop it from each field decoded on its own).
    const auto text = [utf8](QByteArrayView piece) {
        return utf8 ? QStringDecoder(QStringConverter::Utf8,
                                     QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom)
                          .decode(piece)
                    : fromWindows1252(piece);
    };

    DecodedSiteFile result;
    qsizetype start = 0;
    int lineNumber = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        ++lineNumber;
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        // Line ends turned into CR LF by another program are still line ends; no entry ends
        // in a CR, so none is cut short, and a save and a load give back the same list.
        while (line.endsWith('\r')) {
            line.chop(1);
        }
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0 || tab == line.size() - 1) {
            continue;
        }
        const QString check = text(line.first(tab));
        const std::optional<bool> ticked = parseOption(check);
        if (!ticked) {
            result.error = QStringLiteral("Type mismatch: line %1 of the site file begins with "
                                          "\"%2\" instead of True or False")
                               .arg(lineNumber)
                               .arg(check.left(40));
            result.errorLine = lineNumber;
            return result;
        }
        result.items.append(SiteItem{text(line.sliced(tab + 1)), *ticked});
    }
    return result;
}

SiteFile::SiteFile(QString path, FolderSync syncFolder)
    : m_path(std::move(path)), m_syncFolder(std::move(syncFolder)) {}

SiteFile::~SiteFile() = default;

// Two runs on one list (two sessions of a user, or two users sharing the program's folder)
// would each save over what the other added. The first holds a lock beside the file; a lock
// left by a run that has ended is taken over, at start or at any later try.
void SiteFile::claim() {
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(lockPath());
        m_lock->setStaleLockTime(0); // stale only when its process is gone, however old
    } else if (m_lock->isLocked()) {
        return;
    }
    if (m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError) {
        // Held, or no lock can be made here (then no save can be made either).
        if (inUseElsewhere()) {
            m_takenOverFrom = m_inUseBy;
        }
        m_inUseBy.clear();
        m_otherComputer.clear();
        return;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    m_lock->getLockInfo(&pid, &host, &application);
    m_inUseBy = QStringLiteral("process %1 on %2").arg(pid).arg(host.left(100));
    m_otherComputer = host == QSysInfo::machineHostName() ? QString() : host.left(100);
}

bool SiteFile::holdList() {
    claim();
    return !inUseElsewhere();
}

bool SiteFile::takeOverFromOtherComputer() {
    if (!m_otherComputer.isEmpty()) {
        m_lock->removeStaleLockFile(); // a lock of another computer is never stale by itself
    }
    return holdList();
}

QString SiteFile::takeNotice() {
    return std::exchange(m_notice, QString());
}

void SiteFile::release() {
    if (m_lock) {
        m_lock->unlock();
    }
}

// A list taken over may have been changed by the run that held it after this one read it: the
// file as that run left it is copied aside before this run's list is written.
void SiteFile::noteTakeOver() {
    const QString from = std::exchange(m_takenOverFrom, QString());
    m_notice = QStringLiteral("This Orvedale now keeps the site list %1, which %2 held before.")
                   .arg(QDir::toNativeSeparators(m_path), from);
    const FileRead now = readRegularFile(m_path, kMaxSiteFileBytes);
    if (now.outcome == FileRead::Outcome::Read && now.bytes != m_knownBytes &&
        m_keepCopyAs.isEmpty()) {
        m_keepCopyAs = uniqueCopyPath(m_path, QDateTime::currentDateTime());
        m_notice += QStringLiteral(" The list had changed there since this one read it: the file "
                                   "as it was is kept as %1.")
                        .arg(QDir::toNativeSeparators(m_keepCopyAs));
    }
}

QString SiteFile::whatToDo() const {
    const QString lock = QDir::toNativeSeparators(lockPath());
    if (!m_otherComputer.isEmpty()) {
        return QStringLiteral("If no Orvedale runs on %1 with this list any more (the list was "
                              "moved here, or the computer renamed), delete the file %2 and make "
                              "the change again.")
            .arg(m_otherComputer, lock);
    }
    return QStringLiteral("Close the other Orvedale, then make the change again here: this one "
                          "then takes the list over. (The other's lock is the file %1.)")
        .arg(lock);
}

SiteFile::Loaded SiteFile::load(const QDateTime& now) {
    claim();
    m_takenOverFrom.clear(); // nothing was read before: nothing to tell
    Loaded loaded = read(now);
    if (inUseElsewhere()) {
        const QString inUse =
            QStringLiteral("The site list %1 is in use by another Orvedale (%2). This one shows "
                           "the list, but neither watches its pages nor saves a change to it, so "
                           "that the two neither alert twice nor overwrite what the other adds. ")
                .arg(QDir::toNativeSeparators(m_path), m_inUseBy) +
            (m_otherComputer.isEmpty()
                 ? QStringLiteral("Close the other Orvedale: this one then takes the list over at "
                                  "its next change, or when it is turned On.")
                 : whatToDo());
        loaded.message =
            loaded.message.isEmpty() ? inUse : loaded.message + QStringLiteral("\r\n\r\n") + inUse;
    }
    return loaded;
}

SiteFile::Loaded SiteFile::read(const QDateTime& now) {
    const QString shownPath = QDir::toNativeSeparators(m_path);
    const FileRead read = readRegularFile(m_path, kMaxSiteFileBytes);
    switch (read.outcome) {
    case FileRead::Outcome::Read:
        break;
    case FileRead::Outcome::Missing:
        return {{}, QStringLiteral("File not found: %1").arg(shownPath)};
    case FileRead::Outcome::NotRegular:
    case FileRead::Outcome::TooLarge:
        return {{},
                refusal(read) + QStringLiteral(" It was not read, and it will not "
                                               "be written over.")};
    case FileRead::Outcome::Failed:
        return {{}, QStringLiteral("%1: %2").arg(shownPath, read.reason)};
    }
    m_knownBytes = read.bytes;
    DecodedSiteFile decoded = decodeSiteFile(read.bytes);
    if (decoded.error.isEmpty()) {
        return {std::move(decoded.items), {}};
    }
    m_keepCopyAs = uniqueCopyPath(m_path, now);
    return {std::move(decoded.items),
            decoded.error +
                QStringLiteral("\r\n\r\nThe lines from line %1 on were not loaded. Before the list "
                               "is saved again, the file as it is now will be copied to %2, so "
                               "nothing of it is lost.")
                    .arg(decoded.errorLine)
                    .arg(QDir::toNativeSeparators(m_keepCopyAs))};
}

QString SiteFile::refusal(const FileRead& unsafe) const {
    const QString shownPath = QDir::toNativeSeparators(m_path);
    if (unsafe.outcome == FileRead::Outcome::TooLarge) {
        return QStringLiteral("The site file %1 holds more than %2 MB, far more than any site "
                              "list.")
            .arg(shownPath)
            .arg(kMaxSiteFileBytes >> 20);
    }
    return QStringLiteral("The site file %1 is not a regular file: it is %2.")
        .arg(shownPath, unsafe.reason);
}

std::optional<QString> SiteFile::save(const QVector<SiteItem>& items) {
    const QString shownPath = QDir::toNativeSeparators(m_path);
    claim();
    if (inUseElsewhere()) {
        return QStringLiteral("The site list was not saved: %1 is in use by another Orvedale "
                              "(%2), whose changes a save from here would overwrite. ")
                   .arg(shownPath, m_inUseBy) +
               whatToDo();
    }
    if (!m_takenOverFrom.isEmpty()) {
        noteTakeOver();
    }
    if (const std::optional<FileRead> unsafe = unsafeToReplace(m_path, kMaxSiteFileBytes)) {
        return refusal(*unsafe) +
               QStringLiteral(" The site list was not saved, so that nothing of it is lost. "
                              "Move it away: the list in the window is saved at the next Add "
                              "Site or Remove It.");
    }
    if (!m_keepCopyAs.isEmpty() && QFile::exists(m_path)) {
        QFile original(m_path);
        if (!original.copy(m_keepCopyAs)) {
            return QStringLiteral("The site list was not saved to %1, because the copy of the file "
                                  "as it was could not be written to %2: %3")
                .arg(shownPath, QDir::toNativeSeparators(m_keepCopyAs), original.errorString());
        }
    }
    m_keepCopyAs.clear();

    QByteArray bytes = encodeSiteFile(items);
    if (const std::optional<QString> failure = replaceFileWhole(m_path, bytes, m_syncFolder)) {
        return QStringLiteral("The site list could not be saved to %1: %2")
            .arg(shownPath, *failure);
    }
    m_knownBytes = std::move(bytes);
    return std::nullopt;
}

QString SiteFile::locate(const QString& programFolder) {
    if (QFileInfo(programFolder).isWritable()) {
        return programFolder + QStringLiteral("/data.txt");
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Orvedale 2.1");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/data.txt");
}

} // namespace orvedale
