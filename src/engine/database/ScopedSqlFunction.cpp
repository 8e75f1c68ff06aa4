#include "database/ScopedSqlFunction.h"

#include <sqlite3.h>

namespace vesmor {

ScopedSqlFunction::ScopedSqlFunction(
    Database& db, const char* name, int arguments, Callback callback, void* userData)
    : handle_(db.handle())
    , name_(name)
    , arguments_(arguments)
{
    // Not deterministic: the function has effects, so SQLite must call it for every row.
    const int rc = sqlite3_create_function_v2(handle_, name, arguments, SQLITE_UTF8 | SQLITE_DIRECTONLY,
        userData, callback, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw Database::Error(QString::fromUtf8(handle_ ? sqlite3_errmsg(handle_) : "unknown error"));
}

ScopedSqlFunction::~ScopedSqlFunction()
{
    // Statements that used it have been finalised by now, so the removal cannot be refused.
    sqlite3_create_function_v2(handle_, name_, arguments_, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr,
        nullptr, nullptr, nullptr);
}

} // namespace vesmor
