#include "files/AtomicFile.h"

#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

}  // namespace

QString temporaryPathBeside(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
           + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

void commit(const QString& temporary, const QString& target)
{
    const QByteArray from = QFile::encodeName(temporary);
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const QString reason = systemReason();
        if (fd >= 0)
            ::close(fd);
        QFile::remove(temporary);
        fail(target, reason);
    }
    ::close(fd);
    if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = systemReason();
        QFile::remove(temporary);
        fail(target, reason);
    }
    // The rename itself is durable only once the folder is flushed too.
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void write(const QString& target, const QByteArray& bytes)
{
    const QString temporary = temporaryPathBeside(target);
    const QByteArray name = QFile::encodeName(temporary);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(target, systemReason());
    // Written with the system calls themselves: a short write on a full disk then still tells
    // why ("No space left on device"), where a buffered stream would only report a short count.
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(std::min<qint64>(left, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const QString reason = written < 0 ? systemReason() : QStringLiteral("nothing could be written");
            ::close(fd);
            QFile::remove(temporary);
            fail(target, reason);
        }
        data += written;
        left -= written;
    }
    ::close(fd);
    // A replaced file keeps the permissions of the one it replaces (a private file stays private).
    if (QFileInfo::exists(target))
        QFile::setPermissions(temporary, QFile::permissions(target));
    commit(temporary, target);
}

}  // namespace vesmor::AtomicFile
