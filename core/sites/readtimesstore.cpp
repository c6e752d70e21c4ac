/*
 * Keeps the time of each page's last read in one JSON file, as an object from hashed entry text to
 * time. save writes the whole table it is given and load looks up only the texts it is asked for,
 * both through keyOf, so an entry whose text changes no longer finds its time.
 */
#include "core/sites/readtimesstore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace orvedale {
namespace {

// A few hundred bytes a page: far above any list, a guard against a file that is none of ours.
constexpr qint64 kMostFileBytes = qint64(64) << 20;

const QString kReads = QStringLiteral("reads");

QString keyOf(const QString& entryText) {
    return QLatin1String(
        QCryptographicHash::hash(entryText.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

ReadTimesStore::ReadTimesStore(QString path, FolderSync syncFolder)
    : m_path(std::move(path)), m_syncFolder(std::move(syncFolder)) {}

QString ReadTimesStore::fileBeside(const QString& siteFilePath) {
    return QFileInfo(siteFilePath).absolutePath() + QStringLiteral("/read-times.json");
}

QHash<QString, QDateTime> ReadTimesStore::load(const QStringList& entryTexts) const {
    QHash<QString, QDateTime> kept;
    const FileRead read = readRegularFile(m_path, kMostFileBytes);
    if (read.outcome != FileRead::Outcome::Read) {
        return kept;
    }
    // Damaged JSON gives a null document, whose object is empty, so the chain ends in no times and
    // no error.
    const QJsonObject reads = QJsonDocument::fromJson(read.bytes).object().value(kReads).toObject();
    for (const QString& text : entryTexts) {
        const QDateTime at =
            QDateTime::fromString(reads.value(keyOf(text)).toString(), Qt::ISODateWithMs);
        // A missing key becomes an empty string, which parses to an invalid time and is skipped
        // here.
        if (at.isValid()) {
            kept.insert(text, at);
        }
    }
    return kept;
}

// Nothing is merged with what the file held: entries not in the given table are dropped.
std::optional<QString> ReadTimesStore::save(const QHash<QString, QDateTime>& byEntryText) {
    QJsonObject reads;
    for (auto it = byEntryText.cbegin(); it != byEntryText.cend(); ++it) {
        // Stored in UTC, so 10:00 at +02:00 is written as 08:00:00.000Z and a change of time zone
        // between runs does not move it.
        reads.insert(keyOf(it.key()), it.value().toUTC().toString(Qt::ISODateWithMs));
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{kReads, reads}}).toJson();
    const std::optional<QString> failure = replaceFileWhole(m_path, bytes, m_syncFolder);
    if (!failure) {
        return std::nullopt;
    }
    return QStringLiteral("When pages were last read could not be kept in %1: %2")
        .arg(QDir::toNativeSeparators(m_path), *failure);
}

} // namespace orvedale
