/*
 * Helpers that make file operations fail and inspect what is left on disk afterwards. Some change
 * the state of the whole process or start a child, while the rest read files, folders and
 * databases directly, without going through an open store.
 */
#include "support/FileFaults.h"

#include "database/Database.h"
#include "files/DocCrypto.h"
#include "files/WorkFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesmor::test {

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    // Only the soft limit is lowered: an unprivileged process could not raise the hard one again
    // afterwards.
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back first, so that no write can meet it while the signal would end the
    // process.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QStringList workFolders()
{
    const QDir base(WorkFolders::baseFolder());
    QStringList folders;
    for (const QString& name : base.entryList({"org.vesmor.Vesmor-*"}, QDir::Dirs | QDir::NoDotAndDotDot))
        folders << base.filePath(name);
    return folders;
}

QStringList accountsInDatabase(const QString& path)
{
    Database db(path);
    return db.query<QString>(
        "SELECT name FROM accounts ORDER BY name", {}, [](const Database::Row& row) { return row.text(0); });
}

std::optional<QStringList> accountsInContainer(const QByteArray& container, const QString& password)
{
    QByteArray plain;
    try {
        plain = DocCrypto::decrypt(container, password).plain;
    } catch (const DocCrypto::Error&) {
        return std::nullopt;
    }
    // The decrypted copy is deleted with this folder when the function returns; the names have
    // been read by then.
    QTemporaryDir dir;
    const QString path = dir.filePath("plain.sqlite");
    writeBytes(path, plain);
    return accountsInDatabase(path);
}

QStringList filesStartingWith(const QString& folder, const QString& prefix)
{
    // Hidden is needed for names that begin with a dot, which a listing otherwise leaves out.
    return QDir(folder).entryList(
        {prefix + "*"}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

int posixMode(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // Drops the file type and keeps the permissions with the setuid, setgid and sticky bits.
    return int(info.st_mode & 07777);
}

bool leaveLockOfDeadProcess(const QString& lockPath)
{
    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(lockPath);
        const bool locked = lock.tryLock(0);
        // _exit skips destructors, so the QLockFile never removes its file. The exit code tells
        // the parent whether the lock was taken.
        _exit(locked ? 0 : 1);
    }
    int status = 0;
    // Waiting also reaps the child, so its process id no longer belongs to a running process.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && QFileInfo::exists(lockPath);
}

} // namespace vesmor::test
