#include "app/InstanceLock.h"

#include "files/WorkFolders.h"

#include <unistd.h>

namespace vesmor {

InstanceLock::InstanceLock(const QString& path)
    : lock_(path)
{
    // The program may run for weeks: only a lock whose process is gone counts as stale.
    lock_.setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    return lock_.isLocked() || lock_.tryLock(0);
}

void InstanceLock::unlock()
{
    lock_.unlock();
}

qint64 InstanceLock::ownerPid() const
{
    qint64 pid = 0;
    QString hostname;
    QString appname;
    if (!lock_.getLockInfo(&pid, &hostname, &appname))
        return 0;
    return pid;
}

QString InstanceLock::defaultPath()
{
    return WorkFolders::baseFolder() + QStringLiteral("/org.vesmor.Vesmor.%1.lock").arg(::getuid());
}

} // namespace vesmor
