#pragma once

#include "database/Database.h"

#include <QByteArrayView>

struct sqlite3_value;

namespace vesmor {

// The arguments of one call of vesmor_fold(...): one row, valid only during the call.
class FoldedRow {
public:
    explicit FoldedRow(sqlite3_value** values)
        : values_(values)
    {
    }
    // NULL reads as 0 and as empty text.
    qint64 int64(int argument) const;
    // The UTF-8 bytes of a text, without a copy.
    QByteArrayView text(int argument) const;

private:
    sqlite3_value** values_;
};

// Runs `sql`, a statement that calls vesmor_fold(...) with `arity` arguments once for each row
// it reads (for example "SELECT COUNT(vesmor_fold(a, b)) FROM t"), and hands each row to
// `visit`. Summing rows this way inside SQLite is several times quicker than stepping through
// them. An exception thrown by `visit` stops the statement and comes out of this call; a
// failing statement throws Database::Error.
template<class Visit>
void foldRows(Database& db, const QString& sql, const QList<DbValue>& args, int arity, Visit&& visit);

namespace detail {
using FoldCall = void (*)(void* visit, const FoldedRow& row);
void foldRows(
    Database& db, const QString& sql, const QList<DbValue>& args, int arity, FoldCall call, void* visit);
} // namespace detail

template<class Visit>
void foldRows(Database& db, const QString& sql, const QList<DbValue>& args, int arity, Visit&& visit)
{
    using Fn = std::remove_reference_t<Visit>;
    detail::foldRows(
        db, sql, args, arity, [](void* fn, const FoldedRow& row) { (*static_cast<Fn*>(fn))(row); },
        const_cast<void*>(static_cast<const void*>(&visit)));
}

} // namespace vesmor
