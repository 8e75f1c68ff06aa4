#include "database/YieldingVfs.h"

#include "database/BesideReading.h"

#include <sqlite3.h>

namespace vesmor::YieldingVfs {

namespace {

sqlite3_vfs* systemVfs()
{
    static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

// SQLite sleeps through its layer only while it waits for a busy file. A reading that keeps hold
// of the file to the end of its pass is waited for here, outside SQLite's count of the time it
// waits, so that a pass longer than the busy timeout does not make the commit fail.
int sleepAfterAsking(sqlite3_vfs*, int microseconds)
{
    detail::askReadingsToYield();
    detail::waitForHoldingReadings();
    return systemVfs()->xSleep(systemVfs(), microseconds);
}

// The system layer's own record, the same functions and their private data, under another name:
// SQLite's own variants of its layer differ no more than that.
sqlite3_vfs makeLayer()
{
    sqlite3_vfs layer = *systemVfs();
    layer.pNext = nullptr;
    layer.zName = "vesmor-yielding";
    layer.xSleep = sleepAfterAsking;
    return layer;
}

} // namespace

const char* name()
{
    static sqlite3_vfs layer = makeLayer();
    static const bool once = (sqlite3_vfs_register(&layer, 0), true);
    (void)once;
    return layer.zName;
}

} // namespace vesmor::YieldingVfs
