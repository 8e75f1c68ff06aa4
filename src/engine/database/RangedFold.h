#pragma once

#include "database/RowFold.h"

#include <QByteArrayView>
#include <QList>

#include <limits>
#include <memory>

namespace vesmor {

struct KeptCell;

// A row of a fold statement as a reader thread kept it: read like a FoldedRow, on the thread
// that replays it.
class KeptRow {
public:
    KeptRow(const KeptCell* cells, const char* bytes)
        : cells_(cells)
        , bytes_(bytes)
    {
    }
    // NULL reads as 0 and as empty text; a text reads as the number it starts with.
    qint64 int64(int argument) const;
    // The UTF-8 bytes of a text; a number reads as its decimal digits.
    QByteArrayView text(int argument) const;

private:
    const KeptCell* cells_;
    const char* bytes_;
};

// Runs the fold statement `sql` (see foldRows) over the rows of `table` cut into ranges of its
// rowid, each range read by a read-only connection of its own on a worker thread, and hands
// every row to `visit` on the calling thread in the order that one pass over the whole table
// gives. `sql` must read `table` in rowid order and limit it with a condition on its rowid
// between its last two arguments ("... AND t.id BETWEEN ? AND ?"), which come after `args`.
// A small table, or a connection that no other connection can follow (a database in memory,
// one inside a transaction), is read in one pass on `db` itself. `visit` takes a FoldedRow
// or a KeptRow. Errors as foldRows.
template<class Visit>
void foldRowsInRanges(Database& db, const char* table, const QString& sql, const QList<DbValue>& args,
    int arity, Visit&& visit);

// As foldRowsInRanges, but over ranges of a column given by `bounds`, in increasing order: range
// i is read with bounds[i] and bounds[i + 1] as the last two arguments of `sql` ("... AND t.date
// >= ? AND t.date < ?"), so that together the ranges read what one pass with the first and the
// last bound reads, which is what runs on `db` itself when the rows of `table` are too few for
// readers or no reader can follow `db`. `sql` must read each range in the order one pass gives.
template<class Visit>
void foldRowsInSpans(Database& db, const char* table, const QString& sql, const QList<DbValue>& args,
    const QList<DbValue>& bounds, int arity, Visit&& visit);

// Bounds for foldRowsInSpans over a column of day texts ("yyyy-MM-dd"), from `from` to `to` both
// included, cut every `daysPerRange` days: the last bound lies just past every text up to `to`,
// so the ranges read what "date >= from AND date <= to" reads. Two bounds, one range, when a day
// cannot be read.
QList<DbValue> dayRangeBounds(const QString& from, const QString& to, int daysPerRange);

// A second connection to the file of `db` that only reads and sees what `db` sees; nothing when
// no other connection would (a database in memory, or one inside a transaction).
std::unique_ptr<Database> openReaderOf(Database& db);

// Whether `table` spans rowids enough for a reading in ranges on readers to pay for starting them.
// Throws Database errors.
bool worthReaders(Database& db, const char* table);

namespace detail {
using KeptCall = void (*)(void* visit, const KeptRow& row);
// False when nothing was read because the rows must be read on `db` itself.
bool foldRowsOnReaders(Database& db, const char* table, const QString& sql, const QList<DbValue>& args,
    int arity, KeptCall call, void* visit);
bool foldSpansOnReaders(Database& db, const char* table, const QString& sql, const QList<DbValue>& args,
    const QList<DbValue>& bounds, int arity, KeptCall call, void* visit);
} // namespace detail

template<class Visit>
void foldRowsInRanges(
    Database& db, const char* table, const QString& sql, const QList<DbValue>& args, int arity, Visit&& visit)
{
    using Fn = std::remove_reference_t<Visit>;
    const auto call = [](void* fn, const KeptRow& row) { (*static_cast<Fn*>(fn))(row); };
    if (detail::foldRowsOnReaders(
            db, table, sql, args, arity, call, const_cast<void*>(static_cast<const void*>(&visit))))
        return;
    const QList<DbValue> everyRow
        = args + QList<DbValue> {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    foldRows(db, sql, everyRow, arity, visit);
}

template<class Visit>
void foldRowsInSpans(Database& db, const char* table, const QString& sql, const QList<DbValue>& args,
    const QList<DbValue>& bounds, int arity, Visit&& visit)
{
    using Fn = std::remove_reference_t<Visit>;
    const auto call = [](void* fn, const KeptRow& row) { (*static_cast<Fn*>(fn))(row); };
    if (bounds.size() < 2
        || detail::foldSpansOnReaders(
            db, table, sql, args, bounds, arity, call, const_cast<void*>(static_cast<const void*>(&visit))))
        return;
    foldRows(db, sql, args + QList<DbValue> {bounds.first(), bounds.last()}, arity, visit);
}

} // namespace vesmor
