#include "database/ConnectionSerial.h"

#include "database/Database.h"

#include <sqlite3.h>

#include <QHash>

#include <mutex>

namespace vesmor {

namespace {

// The serial is kept as the user data of an SQL function that is never called: SQLite calls the
// function's destructor when the connection closes, which forgets the serial with it.
constexpr const char* tagName = "vesmor_connection_serial";

struct Tag {
    sqlite3* handle;
    quint64 serial;
};

// Never destroyed: a connection kept in a static object may close after the statics are gone.
std::mutex& tagsLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

QHash<sqlite3*, Tag*>& tags()
{
    static auto* byHandle = new QHash<sqlite3*, Tag*>;
    return *byHandle;
}

void forget(void* data)
{
    auto* tag = static_cast<Tag*>(data);
    {
        const std::lock_guard<std::mutex> guard(tagsLock());
        const auto found = tags().constFind(tag->handle);
        if (found != tags().cend() && *found == tag)
            tags().erase(found);
    }
    delete tag;
}

void unused(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_null(context);
}

} // namespace

quint64 connectionSerial(Database& db)
{
    sqlite3* handle = db.handle();
    if (!handle)
        return 0;
    static quint64 lastSerial = 0;
    Tag* tag = nullptr;
    {
        const std::lock_guard<std::mutex> guard(tagsLock());
        if (Tag* known = tags().value(handle))
            return known->serial;
        tag = new Tag {handle, ++lastSerial};
    }
    // On failure SQLite has already called forget(), which deleted the tag.
    if (sqlite3_create_function_v2(
            handle, tagName, 0, SQLITE_UTF8 | SQLITE_DIRECTONLY, tag, &unused, nullptr, nullptr, &forget)
        != SQLITE_OK)
        return 0;
    const std::lock_guard<std::mutex> guard(tagsLock());
    tags().insert(handle, tag);
    return tag->serial;
}

} // namespace vesmor
