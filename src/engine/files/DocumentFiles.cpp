#include "files/DocumentFiles.h"

#include "core/UserError.h"
#include "database/Database.h"
#include "files/AtomicFile.h"
#include "files/ContainerHold.h"
#include "files/DocCrypto.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace vesmor::DocumentFiles {

namespace {

[[noreturn]] void failRead(const QString& path, const QString& reason)
{
    throw UserError(QStringLiteral("Could not read %1: %2").arg(quoted(QFileInfo(path).fileName()), reason));
}

[[noreturn]] void failWrite(const QString& path, const QString& reason)
{
    throw UserError(QStringLiteral("Could not write %1: %2").arg(quoted(QFileInfo(path).fileName()), reason));
}

// A short write is retried, so that a full disk shows as the failing call's own reason.
bool writeAll(QFile& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The kernel copies the bytes without bringing them through this process, and file systems that
// share blocks between files only link them.
enum class KernelCopy { done, unsupported, failed };
KernelCopy copyInKernel(QFile& in, QFile& out, QString& reason)
{
    bool copiedAny = false;
    for (;;) {
        const ssize_t copied = ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr, 1 << 30, 0);
        if (copied == 0)
            return KernelCopy::done;
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (!copiedAny && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
            return KernelCopy::unsupported;
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return KernelCopy::failed;
    }
}

// Copies what is left of `in` to `out`; false with the reason and the side it concerns.
bool copyContents(QFile& in, QFile& out, QString& reason, bool& readFailed)
{
    readFailed = false;
    switch (copyInKernel(in, out, reason)) {
    case KernelCopy::done:
        return true;
    case KernelCopy::failed:
        return false;
    case KernelCopy::unsupported:
        break;
    }
    constexpr qint64 chunk = 1 << 20;
    QByteArray buffer(chunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), chunk);
        if (got < 0) {
            reason = in.errorString();
            readFailed = true;
            return false;
        }
        if (got == 0)
            return true;
        if (!writeAll(out, buffer.constData(), got)) {
            reason = out.errorString();
            return false;
        }
    }
}

// Why a copy failed, and whether reading its source did.
struct CopyFailure {
    QString reason;
    bool reading = false;
};

// Copies `source` to the new file `file`, created with `mode` as a database copy would be. Nothing
// is left at `file` on failure.
std::optional<CopyFailure> copyToNewFile(const QString& source, const QString& file, int mode)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyFailure {in.errorString(), true};
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return CopyFailure {QString::fromLocal8Bit(std::strerror(errno))};
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        QFile::remove(file);
        return CopyFailure {out.errorString()};
    }
    QString reason;
    bool readFailed = false;
    if (!copyContents(in, out, reason, readFailed) || !out.flush()) {
        if (reason.isEmpty())
            reason = out.errorString();
        out.close();
        QFile::remove(file);
        return CopyFailure {reason, readFailed};
    }
    return std::nullopt;
}

// Copies `source` to the new file `file`, readable by this user only; a failure to write names
// `named`, the file the user knows of. Nothing is left at `file` on failure.
void copyToNewPrivateFile(const QString& source, const QString& file, const QString& named)
{
    if (const std::optional<CopyFailure> failure = copyToNewFile(source, file, 0600)) {
        if (failure->reading)
            failRead(source, failure->reason);
        failWrite(named, failure->reason);
    }
}

} // namespace

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

QString replacementTarget(const QString& document)
{
    const QFileInfo info(document);
    if (!info.isSymLink())
        return document;
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? document : resolved;
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        failRead(path, file.errorString());
    const qint64 size = file.size();
    QByteArray bytes(size, Qt::Uninitialized);
    if (file.read(bytes.data(), size) != size || file.error() != QFileDevice::NoError)
        failRead(path, file.errorString());
    return bytes;
}

void writePrivate(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(
            QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        failWrite(path, file.errorString());
    const bool written = writeAll(file, bytes.constData(), bytes.size()) && file.flush();
    const QString reason = file.errorString();
    file.close();
    if (!written) {
        QFile::remove(path);
        failWrite(path, reason);
    }
}

void seal(const DocCrypto& crypto, const QString& image, const std::function<void(const char*, qsizetype)>& put)
{
    // Read piece by piece into one buffer used over and over, not mapped: on a virtual machine
    // every page of a mapping costs a fault of its own, which on a big book adds more time than
    // the cipher takes.
    QFile plain(image);
    if (!plain.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        failRead(image, plain.errorString());
    QByteArray buffer;
    const auto pieces = [&](qsizetype, qsizetype size) {
        buffer.resize(size);
        if (plain.read(buffer.data(), size) != size) {
            failRead(image,
                plain.error() != QFileDevice::NoError ? plain.errorString() : QStringLiteral("it ended early"));
        }
        return QByteArrayView(buffer);
    };
    crypto.encryptTo(plain.size(), pieces, put);
}

void writeSealed(
    const QString& target, const DocCrypto& crypto, const QString& image, const QString& source, ContainerHold* hold)
{
    ContainerHold::Watch written;
    AtomicFile::write(
        target,
        [&](const AtomicFile::Sink& put) {
            seal(crypto, image, [&](const char* data, qsizetype size) {
                written.add(data, size);
                put(data, size);
            });
        },
        source,
        [&]() -> std::shared_ptr<void> {
            if (!hold)
                return nullptr;
            // Looked at last, with the other sessions held apart until the rename is done: a
            // sealing takes a while on a big book, another session's save may have landed
            // meanwhile, and two sessions looking at the same moment must not both go on.
            std::shared_ptr<void> apart = ContainerHold::holdApart(target);
            if (hold->changedElsewhere(target))
                throw ContainerHold::ChangedElsewhere();
            return apart;
        });
    if (hold)
        hold->take(target, written.seal());
}

void removeCompanions(const QString& databasePath)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(databasePath + QLatin1String(suffix));
}

namespace {

// The steps of a compact copy over `target`; `copy` writes the copy to the file it is given, with
// the rights it is given.
void replaceWithCopy(const QString& target, const QString& source, const std::function<void(const QString&, int)>& copy)
{
    const QString temporary = AtomicFile::temporaryPathBeside(target);
    try {
        copy(temporary, AtomicFile::newFileMode(source));
    } catch (const UserError& error) {
        QFile::remove(temporary);
        failWrite(target, error.message());
    }
    AtomicFile::keepPermissions(temporary, target, source);
    // The copy is complete; only now may the target's old companions go.
    removeCompanions(target);
    AtomicFile::commit(temporary, target);
}

} // namespace

void writeDatabaseCopy(Database& db, const QString& target, const QString& source)
{
    replaceWithCopy(target, source, [&db](const QString& temporary, int mode) { db.backup(temporary, mode); });
}

void writeCompactCopy(const QString& file, const QString& target, const QString& source, const std::atomic<bool>* stop)
{
    replaceWithCopy(target, source, [&file, stop](const QString& temporary, int mode) {
        Database::compactCopy(file, temporary, mode, stop);
    });
}

void writeFileCopy(const QString& file, const QString& target, const QString& source)
{
    replaceWithCopy(target, source, [&file](const QString& temporary, int mode) {
        if (const std::optional<CopyFailure> failure = copyToNewFile(file, temporary, mode)) {
            if (failure->reading)
                failRead(file, failure->reason);
            throw UserError(failure->reason);
        }
    });
}

QString stageCompactCopy(const QString& source, const QString& target)
{
    const QString temporary = AtomicFile::temporaryPathBeside(target);
    try {
        // Private from the start; its final rights are given once it is complete.
        Database::compactCopy(source, temporary, 0600);
    } catch (const UserError& error) {
        QFile::remove(temporary);
        failWrite(target, error.message());
    }
    // A replaced file keeps the permissions of the one it replaces (the source may be a private
    // snapshot of it).
    AtomicFile::keepPermissions(temporary, target, QString());
    return temporary;
}

void clonePrivate(const QString& source, const QString& target)
{
    copyToNewPrivateFile(source, target, target);
}

RemoveOnExit::~RemoveOnExit()
{
    if (!path_.isEmpty())
        QFile::remove(path_);
}

} // namespace vesmor::DocumentFiles
