#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/resource.h>

namespace vesmor::test {

// Makes every write of this process beyond `bytes` into a file fail with EFBIG, as a full disk
// would, until the object goes. SIGXFSZ is ignored meanwhile so the failing write returns instead
// of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_ {};
    void (*previousHandler_)(int) = nullptr;
};

// The whole file, or nothing when it cannot be read.
QByteArray fileBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// The work folders that exist now (full paths).
QStringList workFolders();

// Opens a container with a password and lists the account names of the database inside, sorted;
// nothing when the password does not open it.
std::optional<QStringList> accountsInContainer(const QByteArray& container, const QString& password);
// The account names of a plain database file, sorted.
QStringList accountsInDatabase(const QString& path);

// Files in `folder` whose names begin with `prefix` (leftover temporary files and the like).
QStringList filesStartingWith(const QString& folder, const QString& prefix);

// The permission bits of a file (e.g. 0700), -1 when it does not exist.
int posixMode(const QString& path);

// Takes a lock file in a child process that then ends without releasing it, as a crashed program
// would. True when the lock file was left behind.
bool leaveLockOfDeadProcess(const QString& lockPath);

} // namespace vesmor::test
