#include "files/AtomicFile.h"

#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesmor::AtomicFile {

namespace {

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void fail(const QString& target, const QString& reason)
{
    throw UserError(QStringLiteral("Could not write “%1”: %2").arg(QFileInfo(target).fileName(), reason));
}

void syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The permission bits of a file, or nothing when it cannot be looked at.
std::optional<mode_t> modeOf(const QString& path)
{
    struct stat info { };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info.st_mode & 07777;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A temporary file being written is locked (flock) by its writer until it is renamed over its
// target, and a writer killed halfway leaves it unlocked, so the lock tells a save in progress,
// of this process or any other, from the leftover of one that ended. A file system without such
// locks leaves the file unlocked; the write goes on all the same.
void holdWhileWriting(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Creates `temporary` for writing and locks it. Nothing else can be there yet, as its name is
// fresh, but a sweep of leftovers may have removed it between the creation and the lock: the
// file is then made again under a fresh name. -1 with errno on failure.
int createHeld(QString& temporary, const QString& target, int mode)
{
    for (;;) {
        const QByteArray name = QFile::encodeName(temporary);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0)
            return -1;
        holdWhileWriting(fd);
        struct stat opened { };
        struct stat named { };
        if (::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && sameFile(opened, named))
            return fd;
        ::close(fd);
        temporary = temporaryPathBeside(target);
    }
}

// Removes the temporary file at `path` when it is ours and no writer holds it.
void removeUnheld(const QByteArray& path)
{
    // Never through a link, never waiting on a pipe. Write access is asked for first, since some
    // network file systems lock only files open for writing.
    int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened { };
    struct stat named { };
    // A file that cannot be locked may be one a writer holds: it stays.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::getuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0
        && sameFile(opened, named))
        ::unlink(path.constData());
    ::close(fd);
}

// Flushes the temporary file open at `fd` and renames it over `target`; closes `fd` in any case
// (the rename comes first, so a held temporary file is never free for a sweep before it is gone).
void commitOpen(int fd, const QString& temporary, const QString& target, const RenameGuard& beforeRename = {})
{
    if (::fsync(fd) != 0) {
        const QString reason = systemReason();
        ::close(fd);
        QFile::remove(temporary);
        fail(target, reason);
    }
    std::shared_ptr<void> guard;
    if (beforeRename) {
        try {
            guard = beforeRename();
        } catch (...) {
            ::close(fd);
            QFile::remove(temporary);
            throw;
        }
    }
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = systemReason();
        ::close(fd);
        QFile::remove(temporary);
        fail(target, reason);
    }
    ::close(fd);
    // Others may look at the target again as soon as it is in place.
    guard.reset();
    // The rename itself is durable only once the folder is flushed too.
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
}

}  // namespace

int newFileMode(const QString& source)
{
    return int(0666 & modeOf(source).value_or(0666));
}

void keepPermissions(const QString& file, const QString& target, const QString& source)
{
    const std::optional<mode_t> replaced = modeOf(target);
    const std::optional<mode_t> limit = modeOf(source);
    if (!replaced && !limit)
        return;
    const std::optional<mode_t> current = modeOf(file);
    if (!current)
        return;
    const mode_t mode = replaced.value_or(*current) & limit.value_or(07777);
    ::chmod(QFile::encodeName(file).constData(), mode);
}

QString temporaryPathBeside(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
           + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

void removeTemporaries(const QString& folder, const QString& targetNames)
{
    // A temporary file may itself be the target of a copy (a backup written through one), so
    // the name can wrap the target's more than once; one opened as a database may have SQLite's
    // companions beside it.
    const QRegularExpression ours(
        QStringLiteral("^\\.+(?:%1)(?:\\.[0-9a-f]{12}\\.tmp)+(?:-journal|-wal|-shm)?$").arg(targetNames));
    const QDir dir(folder);
    for (const QString& name :
        dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (ours.match(name).hasMatch())
            removeUnheld(QFile::encodeName(dir.filePath(name)));
    }
}

void commit(const QString& temporary, const QString& target)
{
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const QString reason = systemReason();
        QFile::remove(temporary);
        fail(target, reason);
    }
    commitOpen(fd, temporary, target);
}

void write(const QString& target, const QByteArray& bytes, const QString& source)
{
    write(target, [&bytes](const Sink& put) { put(bytes.constData(), bytes.size()); }, source);
}

void write(const QString& target, const std::function<void(const Sink&)>& produce, const QString& source)
{
    write(target, produce, source, RenameGuard());
}

void write(const QString& target, const std::function<void(const Sink&)>& produce, const QString& source,
    const RenameGuard& beforeRename)
{
    QString temporary = temporaryPathBeside(target);
    // Created with no more rights than the source from the start: the copy is never readable by
    // others while it is written.
    const int fd = createHeld(temporary, target, newFileMode(source));
    if (fd < 0)
        fail(target, systemReason());
    // Written with the system calls themselves: a short write on a full disk then still tells
    // why ("No space left on device"), where a buffered stream would only report a short count.
    const Sink put = [fd, &target](const char* data, qsizetype left) {
        while (left > 0) {
            const ssize_t written = ::write(fd, data, size_t(std::min<qint64>(left, 1 << 30)));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                fail(target, written < 0 ? systemReason() : QStringLiteral("nothing could be written"));
            data += written;
            left -= written;
        }
    };
    try {
        produce(put);
    } catch (...) {
        ::close(fd);
        QFile::remove(temporary);
        throw;
    }
    // A replaced file keeps the permissions of the one it replaces (a private file stays private).
    keepPermissions(temporary, target, source);
    commitOpen(fd, temporary, target, beforeRename);
}

}  // namespace vesmor::AtomicFile
