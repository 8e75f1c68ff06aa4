/*
 * Folds a statement's rows inside SQLite. foldRows puts a temporary SQL function on the
 * connection, SQLite calls foldOne for a row, and that passes the values to the visitor as a
 * FoldedRow. An exception of the visitor waits in a Fold on the stack while the statement fails,
 * and is then thrown again.
 */
#include "database/RowFold.h"

#include "database/ScopedSqlFunction.h"

#include <sqlite3.h>

#include <exception>

namespace vesmor {

qint64 FoldedRow::int64(int argument) const
{
    return sqlite3_value_int64(values_[argument]);
}

QByteArrayView FoldedRow::text(int argument) const
{
    // The text is asked for before its length, because reading it may convert the value to UTF-8
    // and change the byte count.
    sqlite3_value* value = values_[argument];
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return bytes ? QByteArrayView(bytes, sqlite3_value_bytes(value)) : QByteArrayView();
}

namespace {

struct Fold {
    detail::FoldCall call;
    void* visit;
    std::exception_ptr failure;
};

void foldOne(sqlite3_context* context, int, sqlite3_value** values)
{
    auto* fold = static_cast<Fold*>(sqlite3_user_data(context));
    // Nothing may be thrown through SQLite: the failure is kept and the statement stopped.
    try {
        fold->call(fold->visit, FoldedRow(values));
        sqlite3_result_null(context);
    } catch (...) {
        fold->failure = std::current_exception();
        sqlite3_result_error(context, "stopped", -1);
    }
}

} // namespace

void detail::foldRows(
    Database& db, const QString& sql, const QList<DbValue>& args, int arity, FoldCall call, void* visit)
{
    Fold fold {call, visit, nullptr};
    try {
        const ScopedSqlFunction function(db, "vesmor_fold", arity, &foldOne, &fold);
        db.query<qint64>(sql, args, [](const Database::Row& row) { return row.int64(0); });
    } catch (const Database::Error&) {
        // A kept failure caused this SQL error, so it goes out in place of the bare "stopped".
        if (fold.failure)
            std::rethrow_exception(fold.failure);
        throw;
    }
}

} // namespace vesmor
