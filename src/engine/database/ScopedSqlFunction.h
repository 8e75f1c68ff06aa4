#pragma once

#include "database/Database.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace vesmor {

// An SQL function of C++ defined on one connection for as long as this object lives. Folding the
// rows of a statement inside SQLite is much quicker than having them handed out one by one when
// only a summary is wanted. The function may only be called from a top-level statement, never
// from a trigger or a view.
class ScopedSqlFunction {
public:
    using Callback = void (*)(sqlite3_context* context, int count, sqlite3_value** values);

    // Throws Database::Error when the connection refuses the function.
    ScopedSqlFunction(Database& db, const char* name, int arguments, Callback callback, void* userData);
    ~ScopedSqlFunction();
    ScopedSqlFunction(const ScopedSqlFunction&) = delete;
    ScopedSqlFunction& operator=(const ScopedSqlFunction&) = delete;

private:
    sqlite3* handle_;
    const char* name_;
    int arguments_;
};

} // namespace vesmor
