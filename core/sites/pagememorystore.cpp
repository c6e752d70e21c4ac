/*
 * Keeps one JSON file of change memory per site entry, found through the SHA-256 of the entry's
 * text. keep makes the folder if need be and then replaces the entry's file; load reads files back
 * and skips what it cannot use; forget and keepOnly delete. The entry text is stored inside the
 * file as well, and decodeMemory compares it before it reads the rest. The object holds only the
 * folder's path and the sync function, so each call looks at the disk afresh.
 */
#include "core/sites/pagememorystore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace orvedale {
namespace {

// Only a guard against a file that is none of ours: far above the texts of any page read.
constexpr qint64 kMostFileBytes = qint64(1) << 30;

// These names are the file's format, shared by encodeMemory and decodeMemory: with one renamed,
// files kept earlier would lose that value or be refused.
const QString kEntry = QStringLiteral("entry");
const QString kBaseline = QStringLiteral("baseline");
const QString kPrevious = QStringLiteral("previous");
const QString kNumber = QStringLiteral("number");
const QString kAtLastAlert = QStringLiteral("atLastAlert");
const QString kAtPreviousRead = QStringLiteral("atPreviousRead");

// A value that is not set gets no key, while an empty text is written as "", so that decodeMemory
// can tell no baseline from an empty one.
QByteArray encodeMemory(const QString& entryText, const ChangeMemory& memory) {
    QJsonObject object{{kEntry, entryText}};
    if (memory.baseline) {
        object.insert(kBaseline, *memory.baseline);
    }
    if (memory.previous) {
        object.insert(kPrevious, *memory.previous);
    }
    QJsonObject number;
    if (memory.number.atLastAlert) {
        number.insert(kAtLastAlert, *memory.number.atLastAlert);
    }
    if (memory.number.atPreviousRead) {
        number.insert(kAtPreviousRead, *memory.number.atPreviousRead);
    }
    if (!number.isEmpty()) {
        object.insert(kNumber, number);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Absent is none; present, it must be what it should be, or the file is damaged.
bool readText(const QJsonObject& object, const QString& key, std::optional<QString>& text) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        return true;
    }
    if (!value.isString()) {
        return false;
    }
    text = value.toString();
    return true;
}

// Returns false only for a value of the wrong type, such as "12" in quotes; an absent key returns
// true and leaves the number unset.
bool readNumber(const QJsonObject& object, const QString& key, std::optional<double>& number) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        return true;
    }
    if (!value.isDouble()) {
        return false;
    }
    number = value.toDouble();
    return true;
}

// None for a damaged file, or one of another entry whose text has the same hash.
std::optional<ChangeMemory> decodeMemory(const QByteArray& bytes, const QString& entryText) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // A missing entry key gives an undefined value, which differs from any string, so such a file
    // is refused too.
    if (object.value(kEntry) != QJsonValue(entryText)) {
        return std::nullopt;
    }
    const QJsonValue numberValue = object.value(kNumber);
    if (!numberValue.isUndefined() && !numberValue.isObject()) {
        return std::nullopt;
    }
    // With no number object this is an empty one, so both readNumber calls below find nothing and
    // succeed.
    const QJsonObject number = numberValue.toObject();
    ChangeMemory memory;
    if (!readText(object, kBaseline, memory.baseline) ||
        !readText(object, kPrevious, memory.previous) ||
        !readNumber(number, kAtLastAlert, memory.number.atLastAlert) ||
        !readNumber(number, kAtPreviousRead, memory.number.atPreviousRead)) {
        return std::nullopt;
    }
    return memory;
}

} // namespace

PageMemoryStore::PageMemoryStore(QString folder, FolderSync syncFolder)
    : m_folder(std::move(folder)), m_syncFolder(std::move(syncFolder)) {}

QString PageMemoryStore::folderBeside(const QString& siteFilePath) {
    return QFileInfo(siteFilePath).absolutePath() + QStringLiteral("/page-memory");
}

// The hash gives 64 hex digits whatever the entry holds, so slashes or great length in an address
// do not reach the file name.
QString PageMemoryStore::fileOf(const QString& entryText) const {
    const QByteArray hash =
        QCryptographicHash::hash(entryText.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_folder + QLatin1Char('/') + QLatin1String(hash) + QStringLiteral(".json");
}

QHash<QString, ChangeMemory> PageMemoryStore::load(const QStringList& entryTexts) const {
    QHash<QString, ChangeMemory> kept;
    // The set drops repeated texts, so no file is read twice.
    for (const QString& text : QSet<QString>(entryTexts.cbegin(), entryTexts.cend())) {
        const FileRead read = readRegularFile(fileOf(text), kMostFileBytes);
        if (read.outcome != FileRead::Outcome::Read) {
            continue;
        }
        if (std::optional<ChangeMemory> memory = decodeMemory(read.bytes, text)) {
            kept.insert(text, std::move(*memory));
        }
    }
    return kept;
}

// The owner's alone, as the pages' texts may be; its name made durable before files go in.
std::optional<QString> PageMemoryStore::makeFolder() {
    if (QFileInfo(m_folder).isDir()) {
        return std::nullopt;
    }
    // EEXIST is let through because another process may have made the folder since the test above;
    // the next test then finds out whether it is a folder at all.
    if (::mkdir(QFile::encodeName(m_folder).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!QFileInfo(m_folder).isDir()) {
        return QStringLiteral("it is not a folder");
    }
    // Syncs the parent, since that is where the new folder's name is recorded.
    if (!m_syncFolder(QFileInfo(m_folder).absolutePath())) {
        return QStringLiteral("its folder could not be synced to disk: ") +
               QString::fromLocal8Bit(std::strerror(errno));
    }
    return std::nullopt;
}

std::optional<QString> PageMemoryStore::keep(const QString& entryText, const ChangeMemory& memory) {
    std::optional<QString> failure = makeFolder();
    if (!failure) {
        // Readable and writable by the owner only, in keeping with the folder's own mode.
        failure = replaceFileWhole(fileOf(entryText), encodeMemory(entryText, memory), m_syncFolder,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!failure) {
        return std::nullopt;
    }
    return QStringLiteral("What a page is compared with could not be kept in %1: %2")
        .arg(QDir::toNativeSeparators(m_folder), *failure);
}

std::optional<QString> PageMemoryStore::forget(const QString& entryText) {
    QFile file(fileOf(entryText));
    // A file that is already gone counts as forgotten.
    if (!file.exists() || file.remove()) {
        return std::nullopt;
    }
    return QStringLiteral("What a page was compared with could not be removed from %1: %2")
        .arg(QDir::toNativeSeparators(m_folder), file.errorString());
}

std::optional<QString> PageMemoryStore::keepOnly(const QStringList& entryTexts) {
    QSet<QString> listed;
    for (const QString& text : entryTexts) {
        // Bare file names, in the form entryList returns them below.
        listed.insert(QFileInfo(fileOf(text)).fileName());
    }
    // Files of every kind, left-over temporary ones too; a folder someone put here stays.
    const QDir folder(m_folder);
    std::optional<QString> failure;
    for (const QString& name :
         folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(folder.filePath(name));
        // remove stands before the test of failure, so the remaining files are still deleted after
        // one fails, and the first failure is the one reported.
        if (!listed.contains(name) && !file.remove() && !failure) {
            failure = QStringLiteral("What a page was compared with could not be removed from "
                                     "%1: %2")
                          .arg(QDir::toNativeSeparators(m_folder), file.errorString());
        }
    }
    if (entryTexts.isEmpty()) {
        QDir().rmdir(m_folder); // only when empty
    }
    return failure;
}

} // namespace orvedale
