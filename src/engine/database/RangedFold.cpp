#include "database/RangedFold.h"

#include "database/ScopedSqlFunction.h"

#include <QDate>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vesmor {

// One argument of a kept row: a number, or a text at `offset` in its batch's bytes.
struct KeptCell {
    static constexpr qint32 null = -2;
    static constexpr qint32 number = -1;
    qint64 value = 0; // the number, or the offset of the text
    qint32 size = null; // the text's byte count, or one of the marks above
};

namespace {

// Below this many rows one pass costs less than starting readers.
constexpr qint64 rangedMinimum = 100000;
// Rows per range: small enough that the ranges read ahead stay a few megabytes.
constexpr qint64 rangeRows = 8192;
constexpr int readerLimit = 4;
constexpr qint64 rangeLimit = 1024;

qint64 leadingNumber(QByteArrayView text)
{
    const std::string copy(text.data(), size_t(text.size()));
    char* end = nullptr;
    const long long whole = std::strtoll(copy.c_str(), &end, 10);
    if (end && (*end == '.' || *end == 'e' || *end == 'E'))
        return qint64(std::strtod(copy.c_str(), nullptr));
    return whole;
}

// The rows of one range.
struct Batch {
    std::vector<KeptCell> cells;
    std::vector<char> bytes;
    bool ready = false;

    void keep(sqlite3_value** values, int arity)
    {
        for (int i = 0; i < arity; ++i) {
            sqlite3_value* value = values[i];
            KeptCell cell;
            switch (sqlite3_value_type(value)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                cell.value = sqlite3_value_int64(value);
                cell.size = KeptCell::number;
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                const int size = sqlite3_value_bytes(value);
                cell.value = qint64(bytes.size());
                cell.size = size;
                if (text)
                    bytes.insert(bytes.end(), text, text + size);
            }
            }
            cells.push_back(cell);
        }
    }
};

// What the readers and the replaying thread share.
struct Ranges {
    std::vector<QList<DbValue>> bounds; // the last two arguments of each range
    int count = 0;
    int arity = 0;
    std::vector<Batch> batches;
    std::mutex lock;
    std::condition_variable changed;
    int next = 0; // the next range a reader takes
    int replayed = 0; // ranges handed on so far
    int window = 0; // how far the readers may run ahead
    bool stopped = false;
    std::exception_ptr failure;
    // Batches handed on go back to the readers: their memory, already mapped, is filled again
    // much faster than fresh memory.
    std::vector<Batch> spare;
};

struct Capture {
    Batch* batch = nullptr;
    int arity = 0;
};

void captureRow(sqlite3_context* context, int, sqlite3_value** values)
{
    auto* capture = static_cast<Capture*>(sqlite3_user_data(context));
    capture->batch->keep(values, capture->arity);
    sqlite3_result_null(context);
}

void readRanges(Database& reader, const QString& sql, const QList<DbValue>& args, Ranges& ranges)
{
    Capture capture {nullptr, ranges.arity};
    try {
        const ScopedSqlFunction function(reader, "vesmor_fold", ranges.arity, &captureRow, &capture);
        Database::Statement statement = reader.prepare(sql);
        for (;;) {
            int range = 0;
            Batch batch;
            {
                std::unique_lock guard(ranges.lock);
                ranges.changed.wait(guard, [&] {
                    return ranges.stopped || ranges.next >= ranges.count
                        || ranges.next < ranges.replayed + ranges.window;
                });
                if (ranges.stopped || ranges.next >= ranges.count)
                    return;
                range = ranges.next++;
                if (!ranges.spare.empty()) {
                    batch = std::move(ranges.spare.back());
                    ranges.spare.pop_back();
                }
            }
            capture.batch = &batch;
            statement.bind(args + ranges.bounds[size_t(range)]);
            while (statement.step()) { }
            batch.ready = true;
            const std::lock_guard guard(ranges.lock);
            ranges.batches[size_t(range)] = std::move(batch);
            ranges.changed.notify_all();
        }
    } catch (...) {
        const std::lock_guard guard(ranges.lock);
        if (!ranges.failure)
            ranges.failure = std::current_exception();
        ranges.stopped = true;
        ranges.changed.notify_all();
    }
}

// Stops and joins the readers however the replay ends.
class Readers {
public:
    explicit Readers(Ranges& ranges)
        : ranges_(ranges)
    {
    }
    ~Readers()
    {
        {
            const std::lock_guard guard(ranges_.lock);
            ranges_.stopped = true;
            ranges_.changed.notify_all();
        }
        for (std::thread& thread : threads_)
            thread.join();
    }
    void start(std::unique_ptr<Database> reader, const QString& sql, const QList<DbValue>& args)
    {
        threads_.emplace_back([this, connection = std::shared_ptr<Database>(std::move(reader)), sql, args] {
            readRanges(*connection, sql, args, ranges_);
        });
    }

private:
    Ranges& ranges_;
    std::vector<std::thread> threads_;
};

// Read connections that all see what `db` sees: each holds its read lock from here on, so no
// writer can commit between the ranges of one scan. Nothing when they cannot be had.
std::vector<std::unique_ptr<Database>> openReaders(Database& db, int count)
{
    const Database::ChangeMark before = db.changeMark();
    std::vector<std::unique_ptr<Database>> readers;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Database> reader = openReaderOf(db);
        if (!reader)
            return {};
        try {
            reader->exec(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_schema;"));
        } catch (const Database::Error&) {
            return {};
        }
        readers.push_back(std::move(reader));
    }
    if (db.changeMark() != before)
        return {};
    return readers;
}

} // namespace

qint64 KeptRow::int64(int argument) const
{
    const KeptCell& cell = cells_[argument];
    if (cell.size == KeptCell::number)
        return cell.value;
    if (cell.size == KeptCell::null)
        return 0;
    return leadingNumber(QByteArrayView(bytes_ + cell.value, cell.size));
}

QByteArrayView KeptRow::text(int argument) const
{
    const KeptCell& cell = cells_[argument];
    if (cell.size >= 0)
        return QByteArrayView(bytes_ + cell.value, cell.size);
    if (cell.size == KeptCell::null)
        return {};
    // Numbers in text columns do not occur in a file this program wrote; the digits of the
    // last one asked for are kept until the next.
    thread_local char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, cell.value).ptr;
    return QByteArrayView(digits, end - digits);
}

namespace {

struct Span {
    qint64 first = 0;
    qint64 rows = 0;
};

// The rowids `table` spans; empty for an empty table or ids too near the end of the numbers.
Span spanOf(Database& db, const char* table)
{
    // Each bound in a query of its own, which SQLite reads from one end of the table.
    return db
        .query<Span>(QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)")
                         .arg(QLatin1String(table)),
            {},
            [](const Database::Row& row) {
                qint64 width = 0;
                if (row.isNull(0) || row.isNull(1)
                    || __builtin_sub_overflow(row.int64(1), row.int64(0), &width)
                    || row.int64(1) > std::numeric_limits<qint64>::max() - rangeRows)
                    return Span {};
                return Span {row.int64(0), width + 1};
            })
        .value(0);
}

// Reads the ranges on reader connections and replays their rows in the order of the ranges;
// false when no readers could be had.
bool replayOnReaders(Database& db, const QString& sql, const QList<DbValue>& args,
    std::vector<QList<DbValue>> bounds, int arity, detail::KeptCall call, void* visit)
{
    const int count = std::clamp(QThread::idealThreadCount(), 1, readerLimit);
    std::vector<std::unique_ptr<Database>> readers = openReaders(db, count);
    if (readers.empty())
        return false;

    Ranges ranges;
    ranges.count = int(bounds.size());
    ranges.bounds = std::move(bounds);
    ranges.arity = arity;
    ranges.batches.resize(size_t(ranges.count));
    ranges.window = 2 * count;
    Readers threads(ranges);
    for (std::unique_ptr<Database>& reader : readers)
        threads.start(std::move(reader), sql, args);
    for (int range = 0; range < ranges.count; ++range) {
        Batch batch;
        {
            std::unique_lock guard(ranges.lock);
            ranges.changed.wait(guard, [&] { return ranges.batches[size_t(range)].ready || ranges.failure; });
            if (!ranges.batches[size_t(range)].ready)
                std::rethrow_exception(ranges.failure);
            batch = std::move(ranges.batches[size_t(range)]);
            ranges.replayed = range + 1;
            ranges.changed.notify_all();
        }
        for (size_t at = 0; at < batch.cells.size(); at += size_t(arity))
            call(visit, KeptRow(batch.cells.data() + at, batch.bytes.data()));
        batch.cells.clear();
        batch.bytes.clear();
        batch.ready = false;
        const std::lock_guard guard(ranges.lock);
        ranges.spare.push_back(std::move(batch));
    }
    return true;
}

} // namespace

std::unique_ptr<Database> openReaderOf(Database& db)
{
    // SQLite's small page cache: a mapping of the file would be quicker but would hold every
    // page it read as the program's own memory.
    sqlite3* handle = db.handle();
    const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    if (!file || !*file || !sqlite3_get_autocommit(handle))
        return nullptr;
    try {
        auto reader = std::make_unique<Database>(QString::fromUtf8(file));
        reader->exec(QStringLiteral("PRAGMA query_only = ON;"));
        return reader;
    } catch (const Database::Error&) {
        return nullptr;
    }
}

bool worthReaders(Database& db, const char* table)
{
    return spanOf(db, table).rows >= rangedMinimum;
}

QList<DbValue> dayRangeBounds(const QString& from, const QString& to, int daysPerRange)
{
    QList<DbValue> bounds {from};
    const QDate first = QDate::fromString(from, Qt::ISODate);
    const QDate last = QDate::fromString(to, Qt::ISODate);
    if (first.isValid() && last.isValid() && daysPerRange > 0) {
        for (QDate day = first.addDays(daysPerRange); day.isValid() && day <= last;
             day = day.addDays(daysPerRange))
            bounds.append(day.toString(Qt::ISODate));
    }
    // Only a text that goes on past `to` with a NUL would fall between.
    bounds.append(to + QChar(1));
    return bounds;
}

bool detail::foldRowsOnReaders(Database& db, const char* table, const QString& sql,
    const QList<DbValue>& args, int arity, KeptCall call, void* visit)
{
    const Span span = spanOf(db, table);
    if (span.rows < rangedMinimum)
        return false;
    // Ids far apart make wide ranges rather than a great many of them.
    const qint64 count = std::min<qint64>((span.rows + rangeRows - 1) / rangeRows, rangeLimit);
    const qint64 step = span.rows / count + (span.rows % count != 0 ? 1 : 0);
    std::vector<QList<DbValue>> bounds;
    for (qint64 range = 0; range < count; ++range) {
        const qint64 low = span.first + range * step;
        const qint64 high = range + 1 == count ? std::numeric_limits<qint64>::max() : low + step - 1;
        bounds.push_back({low, high});
    }
    return replayOnReaders(db, sql, args, std::move(bounds), arity, call, visit);
}

bool detail::foldSpansOnReaders(Database& db, const char* table, const QString& sql,
    const QList<DbValue>& args, const QList<DbValue>& bounds, int arity, KeptCall call, void* visit)
{
    if (bounds.size() < 3 || !worthReaders(db, table))
        return false;
    std::vector<QList<DbValue>> ranges;
    for (qsizetype at = 0; at + 1 < bounds.size(); ++at)
        ranges.push_back({bounds.at(at), bounds.at(at + 1)});
    return replayOnReaders(db, sql, args, std::move(ranges), arity, call, visit);
}

} // namespace vesmor
