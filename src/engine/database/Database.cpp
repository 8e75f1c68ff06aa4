#include "database/Database.h"

#include "core/Utf8Text.h"
#include "database/CopyVfs.h"
#include "database/YieldingVfs.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace vesmor {

namespace {

const QString unknownError = QStringLiteral("unknown error");

QString messageOf(sqlite3* handle)
{
    return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : unknownError;
}

// SQLite is built to read names beginning with "file:" as URIs with options of their own. A
// relative path that happens to begin so is meant as a plain file name.
QByteArray plainFileName(const QString& path)
{
    QString name = path;
    if (name.startsWith(QLatin1String("file:")))
        name.prepend(QLatin1String("./"));
    return name.toUtf8();
}

// SQLite keeps statistics of its memory by default, behind one lock for the whole process that
// every allocation takes: connections read side by side on several threads then spend most of
// their time waiting for each other. Nothing here reads those statistics. The setting must come
// before SQLite starts, so every connection is opened through here.
void configureSqliteOnce()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    (void)configured;
}

struct ReaderCloser {
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};

// A second, read-only connection to the file `file`, for a copy. The copy takes the page cache
// size of the connection that makes it, and the store's connection has one sized for the whole
// book: filling it with the copy's pages would cost most of the copy's time and keep that memory.
// This one has SQLite's small default cache and reads the file through a mapping, or, for a
// private file nothing else writes (not `mapped`), through the layer that reads it ahead and writes
// the copy in large pieces. Nothing when the file cannot be opened so.
std::unique_ptr<sqlite3, ReaderCloser> copyReader(const QByteArray& file, bool mapped = true)
{
    configureSqliteOnce();
    sqlite3* raw = nullptr;
    // A file only this copy reads goes through the layer that reads and writes in large pieces.
    const int rc = sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
        mapped ? nullptr : CopyVfs::name());
    std::unique_ptr<sqlite3, ReaderCloser> reader(raw);
    if (rc != SQLITE_OK)
        return nullptr;
    sqlite3_busy_timeout(raw, 5000);
    // VACUUM INTO writes the copy with its reader's flushing. A copy is always a temporary file
    // that its caller flushes once, whole, before it renames it into place or seals it: flushing
    // its journal and pages on the way as well took eight waits for the disk, two seconds of a
    // quit on a busy one, and made nothing safer.
    sqlite3_exec(raw, "PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);
    if (!mapped)
        return reader;
    const QByteArray mapping
        = "PRAGMA mmap_size = " + QByteArray::number(QFileInfo(QString::fromUtf8(file)).size()) + ';';
    sqlite3_exec(raw, mapping.constData(), nullptr, nullptr, nullptr);
    return reader;
}

// The file a second connection can copy `handle`'s database from, or nothing when the copy must
// go through `handle` itself (a database in memory, or one inside a transaction, whose changes no
// other connection sees).
std::optional<QByteArray> fileOf(sqlite3* handle)
{
    const char* file = sqlite3_db_filename(handle, "main");
    if (!file || !*file || !sqlite3_get_autocommit(handle))
        return std::nullopt;
    return QByteArray(file);
}

int stopRequested(void* flag)
{
    return static_cast<const std::atomic<bool>*>(flag)->load(std::memory_order_relaxed) ? 1 : 0;
}

// An empty file for SQLite to fill: it would create one readable by everyone, so the copy never
// has more rights than it was given, not even while it is written.
void createCopyTarget(const QString& path, int mode)
{
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink()) {
        QFile old(path);
        if (!old.remove())
            throw Database::Error(
                QStringLiteral("Could not replace %1: %2").arg(target.fileName(), old.errorString()));
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        throw Database::Error(QStringLiteral("Could not write %1: %2")
                                  .arg(target.fileName(), QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
}

void vacuumInto(sqlite3* handle, const QByteArray& target)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(handle, "VACUUM INTO ?;", -1, &raw, nullptr) != SQLITE_OK)
        throw Database::Error(messageOf(handle));
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    sqlite3_bind_text(raw, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(raw) != SQLITE_DONE)
        throw Database::Error(messageOf(handle));
}

} // namespace

// Touched only by the connection's own thread (the commit's thread never sees it), so that a
// statement's step with no commit beside costs one look at the thread.
struct Database::Flight {
    std::thread commit;

    void settle()
    {
        if (commit.joinable())
            commit.join();
    }
};

void Database::Closer::operator()(sqlite3* handle) const
{
    // The _v2 form waits for statements that are still alive instead of failing.
    sqlite3_close_v2(handle);
}

Database::Database(const QString& path)
    : flight_(std::make_shared<Flight>())
{
    configureSqliteOnce();
    sqlite3* raw = nullptr;
    // A connection belongs to one thread at a time, so SQLite's own locking around every call
    // (every column of every row read) would only cost time.
    const int rc = sqlite3_open_v2(plainFileName(path).constData(), &raw,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, YieldingVfs::name());
    handle_.reset(raw);
    if (rc != SQLITE_OK)
        throw Error(QStringLiteral("Could not open database: ") + messageOf(raw));

    sqlite3_busy_timeout(raw, 5000);
    // A file that is not a database is first noticed here, with SQLite's own message; the
    // handle is released by handle_ as the exception leaves the constructor.
    exec(QStringLiteral("PRAGMA journal_mode=DELETE;"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON;"));
}

Database::~Database()
{
    close();
}

void Database::settle() const
{
    flight_->settle();
}

bool Database::committingBeside() const
{
    return flight_->commit.joinable();
}

namespace {

// Commits what `handle` has open; a commit that fails leaves nothing of its transaction.
std::optional<QString> commitOrRollBack(sqlite3* handle)
{
    std::optional<QString> failure;
    char* raw = nullptr;
    if (sqlite3_exec(handle, "COMMIT;", nullptr, nullptr, &raw) != SQLITE_OK) {
        failure = raw ? QString::fromUtf8(raw) : messageOf(handle);
        // A commit that could not take the file (busy) leaves the transaction open; every other
        // failure has rolled it back already.
        if (!sqlite3_get_autocommit(handle))
            sqlite3_exec(handle, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    sqlite3_free(raw);
    return failure;
}

} // namespace

void Database::commitBeside(std::function<void(std::optional<QString> failure)> landed)
{
    settle();
    sqlite3* handle = handle_.get();
    if (!handle || sqlite3_get_autocommit(handle))
        throw Error(unknownError);
    try {
        flight_->commit = std::thread([handle, landed] { landed(commitOrRollBack(handle)); });
    } catch (const std::system_error&) {
        // No thread to be had (the process at its limit): the commit is made here instead.
        landed(commitOrRollBack(handle));
    }
}

void Database::interruptWhen(const std::atomic<bool>* stop)
{
    settle();
    if (!handle_)
        return;
    if (stop)
        sqlite3_progress_handler(handle_.get(), 1000, &stopRequested, const_cast<std::atomic<bool>*>(stop));
    else
        sqlite3_progress_handler(handle_.get(), 0, nullptr, nullptr);
}

void Database::exec(const QString& sql)
{
    settle();
    if (!handle_)
        throw Error(unknownError);
    char* raw = nullptr;
    const int rc = sqlite3_exec(handle_.get(), sql.toUtf8().constData(), nullptr, nullptr, &raw);
    const std::unique_ptr<char, decltype(&sqlite3_free)> message(raw, &sqlite3_free);
    if (rc == SQLITE_OK)
        return;
    throw Error(message ? QString::fromUtf8(message.get()) : messageOf(handle_.get()));
}

qint64 Database::run(const QString& sql, const QList<DbValue>& args)
{
    Statement statement = prepare(sql);
    statement.bind(args);
    statement.step();
    return lastInsertRowId();
}

Database::Statement Database::prepare(const QString& sql)
{
    settle();
    if (!handle_)
        throw Error(QStringLiteral("SQL error: ") + unknownError, unknownError);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(handle_.get(), utf8.constData(), int(utf8.size()), &raw, nullptr);
    Statement statement(raw, flight_);
    if (rc != SQLITE_OK) {
        const QString reason = messageOf(handle_.get());
        throw Error(QStringLiteral("SQL error: ") + reason, reason);
    }
    return statement;
}

qint64 Database::lastInsertRowId() const
{
    settle();
    return handle_ ? sqlite3_last_insert_rowid(handle_.get()) : 0;
}

Database::ChangeMark Database::changeMark()
{
    settle();
    if (!handle_)
        return {};
    const qint64 others = query<qint64>(QStringLiteral("PRAGMA data_version;"), {}, [](const Row& row) {
        return row.int64(0);
    }).value(0, -1);
    return {sqlite3_total_changes64(handle_.get()), others};
}

qint64 Database::userVersion()
{
    const QList<qint64> rows
        = query(QStringLiteral("PRAGMA user_version;"), {}, [](const Row& row) { return row.int64(0); });
    return rows.isEmpty() ? 0 : rows.first();
}

qint64 Database::applicationId()
{
    const QList<qint64> rows
        = query(QStringLiteral("PRAGMA application_id;"), {}, [](const Row& row) { return row.int64(0); });
    return rows.isEmpty() ? 0 : rows.first();
}

void Database::backup(const QString& path, int mode)
{
    settle();
    if (!handle_)
        throw Error(unknownError);
    createCopyTarget(path, mode);
    try {
        const std::optional<QByteArray> file = fileOf(handle_.get());
        const auto reader = file ? copyReader(*file) : nullptr;
        // The path is bound, not pasted into the SQL text, so no file name can change the statement.
        vacuumInto(reader ? reader.get() : handle_.get(), plainFileName(path));
    } catch (const Error&) {
        // A copy cut short (a full disk) must not pass for a backup later.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            QFile::remove(path);
        throw;
    }
}

void Database::copyFileInto(int target)
{
    settle();
    sqlite3_file* source = nullptr;
    if (!handle_ || sqlite3_file_control(handle_.get(), "main", SQLITE_FCNTL_FILE_POINTER, &source) != SQLITE_OK
        || !source || !source->pMethods)
        throw Error(QStringLiteral("Could not copy the database: it has no file."));
    sqlite3_int64 size = 0;
    if (source->pMethods->xFileSize(source, &size) != SQLITE_OK)
        throw Error(QStringLiteral("Could not copy the database: its size could not be read."));
    constexpr sqlite3_int64 chunk = 1 << 20;
    std::vector<char> buffer(size_t(std::min(chunk, std::max<sqlite3_int64>(size, 1))));
    for (sqlite3_int64 at = 0; at < size;) {
        const int amount = int(std::min<sqlite3_int64>(sqlite3_int64(buffer.size()), size - at));
        if (source->pMethods->xRead(source, buffer.data(), amount, at) != SQLITE_OK)
            throw Error(QStringLiteral("Could not copy the database: it could not be read."));
        for (int put = 0; put < amount;) {
            const ssize_t wrote = ::pwrite(target, buffer.data() + put, size_t(amount - put), off_t(at + put));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                throw Error(QStringLiteral("Could not copy the database: ")
                    + QString::fromLocal8Bit(std::strerror(wrote < 0 ? errno : ENOSPC)));
            put += int(wrote);
        }
        at += amount;
    }
}

std::optional<QString> Database::fileForCopies()
{
    settle();
    if (!handle_)
        return std::nullopt;
    const std::optional<QByteArray> file = fileOf(handle_.get());
    return file ? std::optional<QString>(QString::fromUtf8(*file)) : std::nullopt;
}

void Database::compactCopy(
    const QString& source, const QString& path, int mode, const std::atomic<bool>* stop)
{
    createCopyTarget(path, mode);
    try {
        // Read through SQLite's small cache, not a mapping: a copy running beside the window would
        // otherwise add the whole file to the program's memory while it lasts.
        const auto reader = copyReader(plainFileName(source), false);
        if (!reader)
            throw Error(QStringLiteral("Could not open database: ") + QFileInfo(source).fileName());
        if (stop)
            sqlite3_progress_handler(
                reader.get(), 1000, &stopRequested, const_cast<std::atomic<bool>*>(stop));
        CopyVfs::takeDeferredFailure();
        vacuumInto(reader.get(), plainFileName(path));
        if (const int failure = CopyVfs::takeDeferredFailure(); failure != SQLITE_OK)
            throw Error(QString::fromUtf8(sqlite3_errstr(failure)));
    } catch (const Error&) {
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            QFile::remove(path);
        throw;
    }
}

void Database::close()
{
    settle();
    if (!handle_)
        return;
    sqlite3* handle = handle_.get();
    sqlite3_exec(handle, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
    handle_.reset();
}

// Row

qint64 Database::Row::int64(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

QString Database::Row::text(int column) const
{
    // The text pointer comes first: asking for the length first could convert the value twice.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!data)
        return QString();
    return decodeUtf8(QByteArrayView(data, sqlite3_column_bytes(statement_, column)));
}

std::optional<qint64> Database::Row::optionalInt64(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return int64(column);
}

QByteArray Database::Row::blob(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    if (!data)
        return QByteArray();
    return QByteArray(data, sqlite3_column_bytes(statement_, column));
}

double Database::Row::real(int column) const
{
    return sqlite3_column_double(statement_, column);
}

bool Database::Row::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int Database::Row::columnCount() const
{
    return sqlite3_column_count(statement_);
}

DbValue::Type Database::Row::type(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return DbValue::Type::integer;
    case SQLITE_FLOAT:
        return DbValue::Type::real;
    case SQLITE_TEXT:
        return DbValue::Type::text;
    case SQLITE_BLOB:
        return DbValue::Type::blob;
    default:
        return DbValue::Type::null;
    }
}

QByteArrayView Database::Row::bytes(int column) const
{
    // The pointer comes first: asking for the length first could convert the value twice.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return QByteArrayView(data, data ? sqlite3_column_bytes(statement_, column) : 0);
}

// Statement

Database::Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr))
    , flight_(std::move(other.flight_))
{
}

void Database::Statement::settle() const
{
    if (flight_)
        flight_->settle();
}

Database::Statement& Database::Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        settle();
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
        flight_ = std::move(other.flight_);
    }
    return *this;
}

Database::Statement::~Statement()
{
    if (!statement_)
        return;
    settle();
    sqlite3_finalize(statement_);
}

void Database::Statement::bind(const QList<DbValue>& args)
{
    // Text without a statement (empty or only a comment) compiles to nothing; it binds nothing.
    if (!statement_)
        return;
    settle();
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    int index = 1;
    for (const DbValue& value : args) {
        switch (value.type()) {
        case DbValue::Type::null:
            sqlite3_bind_null(statement_, index);
            break;
        case DbValue::Type::integer:
            sqlite3_bind_int64(statement_, index, value.integer());
            break;
        case DbValue::Type::real:
            sqlite3_bind_double(statement_, index, value.real());
            break;
        case DbValue::Type::text:
            sqlite3_bind_text64(statement_, index, value.bytes().constData(), value.bytes().size(),
                SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case DbValue::Type::blob:
            // A null data pointer would bind NULL, so an empty blob gets a zero-length blob of its own.
            if (value.bytes().isEmpty())
                sqlite3_bind_zeroblob(statement_, index, 0);
            else
                sqlite3_bind_blob64(
                    statement_, index, value.bytes().constData(), value.bytes().size(), SQLITE_TRANSIENT);
            break;
        }
        ++index;
    }
}

bool Database::Statement::step()
{
    if (!statement_)
        return false;
    settle();
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const Error error(messageOf(sqlite3_db_handle(statement_)));
    sqlite3_reset(statement_);
    throw error;
}

void Database::Statement::reset()
{
    if (!statement_)
        return;
    settle();
    sqlite3_reset(statement_);
}

// Transaction

Database::Transaction::Transaction(Database& db, const QString& begin)
    : db_(db)
{
    if (!begin.isEmpty())
        db_.exec(begin);
    else
        db_.exec(db_.immediateTransactions() ? QStringLiteral("BEGIN IMMEDIATE;") : QStringLiteral("BEGIN;"));
}

Database::Transaction::~Transaction()
{
    // SQLite may have rolled the transaction back itself after certain errors; then there is
    // nothing left to undo.
    if (!active_ || !db_.isOpen() || sqlite3_get_autocommit(db_.handle()))
        return;
    try {
        db_.exec(QStringLiteral("ROLLBACK;"));
    } catch (const Error&) {
        // The error that left the scope is the one worth reporting.
    }
}

void Database::Transaction::commit()
{
    db_.exec(QStringLiteral("COMMIT;"));
    active_ = false;
}

void Database::Transaction::commitBeside(std::function<void(std::optional<QString> failure)> landed)
{
    db_.commitBeside(std::move(landed));
    active_ = false;
}

} // namespace vesmor
