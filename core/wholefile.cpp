#include "core/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvedale {
namespace {

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString fileKind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return QStringLiteral("a folder");
    }
    if (S_ISFIFO(mode)) {
        return QStringLiteral("a named pipe");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("a device");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("a socket");
    }
    if (S_ISLNK(mode)) {
        return QStringLiteral("a symbolic link");
    }
    return QStringLiteral("a special file");
}

} // namespace

bool syncFolderToDisk(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Some file systems cannot sync a folder at all; there is nothing more to be had there.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

std::optional<QString> replaceFileWhole(const QString& path, const QByteArray& bytes,
                                        const FolderSync& syncFolder,
                                        std::optional<QFileDevice::Permissions> permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // Set on the new file before its content is in it, and before it takes the old one's name.
    if (permissions && !file.setPermissions(*permissions)) {
        return file.errorString();
    }
    file.write(bytes);
    if (!file.commit()) {
        return file.errorString();
    }
    if (!syncFolder(QFileInfo(path).absolutePath())) {
        return QStringLiteral("the folder could not be synced to disk: ") + errnoText(errno);
    }
    return std::nullopt;
}

FileRead readRegularFile(const QString& path, qint64 maxBytes) {
    FileRead result;
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.outcome = errno == ENOENT ? FileRead::Outcome::Missing : FileRead::Outcome::Failed;
        result.reason = errnoText(errno);
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.reason = errnoText(errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.outcome = FileRead::Outcome::NotRegular;
        result.reason = fileKind(status.st_mode);
        ::close(fd);
        return result;
    }
    if (status.st_size > maxBytes) {
        result.outcome = FileRead::Outcome::TooLarge;
        ::close(fd);
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        result.reason = file.errorString();
        ::close(fd);
        return result;
    }
    // Read as it is now: it may have grown since it was measured.
    constexpr qint64 kChunk = 1 << 20;
    result.bytes.reserve(qsizetype(status.st_size + kChunk));
    for (;;) {
        const qsizetype before = result.bytes.size();
        result.bytes.resize(before + kChunk);
        const qint64 got = file.read(result.bytes.data() + before, kChunk);
        result.bytes.resize(before + std::max<qint64>(got, 0));
        if (got < 0) {
            result.bytes.clear();
            result.reason = file.errorString();
            return result;
        }
        if (result.bytes.size() > maxBytes) {
            result.bytes.clear();
            result.outcome = FileRead::Outcome::TooLarge;
            return result;
        }
        if (got == 0) {
            break;
        }
    }
    result.outcome = FileRead::Outcome::Read;
    return result;
}

std::optional<FileRead> unsafeToReplace(const QString& path, qint64 maxBytes) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt; // absent: a new file is made
    }
    if (!S_ISREG(status.st_mode)) {
        return FileRead{FileRead::Outcome::NotRegular, {}, fileKind(status.st_mode)};
    }
    if (status.st_size > maxBytes) {
        return FileRead{FileRead::Outcome::TooLarge, {}, {}};
    }
    return std::nullopt;
}

std::optional<QString> notRegularFileKind(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return fileKind(status.st_mode);
}

} // namespace orvedale
