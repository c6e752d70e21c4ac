#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

namespace orvedale {

// Makes a folder's entries (a rename into it) durable; false with errno set on failure.
using FolderSync = std::function<bool(const QString& folder)>;
bool syncFolderToDisk(const QString& folder);

// Replaces the file whole: the new content is written beside it, synced, renamed over it,
// and the folder synced, so that after a power cut the file is the old one or the new one.
// Returns the reason of a failure; the old file is then untouched. Without `permissions`, the
// new file has the old one's, or the default of a new file.
std::optional<QString>
replaceFileWhole(const QString& path, const QByteArray& bytes,
                 const FolderSync& syncFolder = syncFolderToDisk,
                 std::optional<QFileDevice::Permissions> permissions = std::nullopt);

struct FileRead {
    enum class Outcome { Read, Missing, NotRegular, TooLarge, Failed };
    Outcome outcome = Outcome::Failed;
    QByteArray bytes;
    QString reason; // for Failed, and the kind of file for NotRegular
};

// Reads a regular file of at most `maxBytes`; a FIFO, a device or a folder is never opened
// for reading, so it can neither block nor stream without end.
FileRead readRegularFile(const QString& path, qint64 maxBytes);

// Why `path` may not be replaced: it exists and is not a regular file (NotRegular, with its
// kind as the reason), or holds more than `maxBytes` (TooLarge). Nothing when it may.
std::optional<FileRead> unsafeToReplace(const QString& path, qint64 maxBytes);

// What `path` itself is when it is there and is not a regular file: "a folder", "a named
// pipe", "a symbolic link"…; a link is not followed. Nothing for a regular file, or when
// nothing can be seen there.
std::optional<QString> notRegularFileKind(const QString& path);

} // namespace orvedale
