#pragma once

#include "core/UserError.h"
#include "database/DbValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace vesmor {

// The SQLite connection of one database file: the data file, a working copy or a backup.
// Every feature runs its own SQL through it. A connection belongs to one thread at a time; while
// a commit handed beside (commitBeside) runs, it is that commit's thread's.
class Database {
public:
    class Error;
    class Row;
    class Statement;
    class Transaction;

    // Opens or creates the database at `path` in rollback-journal mode with foreign keys
    // enforced and a five-second busy timeout. Throws Error.
    explicit Database(const QString& path);
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs a script of statements separated by ";", without arguments or result rows. The
    // script stops at the first failing statement; the statements before it stay applied.
    void exec(const QString& sql);

    // Runs the first statement of `sql` once with `args` bound to its "?" in order and returns
    // the connection's last inserted row id (meaningful after an INSERT only).
    qint64 run(const QString& sql, const QList<DbValue>& args = {});

    // Runs the first statement of `sql` and maps each result row through `map`, which takes a
    // `const Database::Row&`. The element type is `T`, or what `map` returns when `T` is left out.
    // A failure after some rows throws and returns nothing.
    template<class T = void, class Fn>
    auto query(const QString& sql, const QList<DbValue>& args, Fn map)
        -> QList<std::conditional_t<std::is_void_v<T>, std::invoke_result_t<Fn&, const Row&>, T>>;

    // Compiles the first statement of `sql` for repeated binding and stepping, the fast path
    // of bulk writers. Throws Error ("SQL error: ...").
    Statement prepare(const QString& sql);

    qint64 lastInsertRowId() const;

    // While `*stop` is raised, a statement running on this connection is cut short with an Error
    // (one that ends within a few thousand steps may still finish), so that a long read can be
    // stopped from another thread; nullptr lets them all run again.
    void interruptWhen(const std::atomic<bool>* stop);

    // What tells whether the file may have changed since an earlier look: rows this connection
    // has written, and SQLite's count of commits by other connections. Equal marks, same data.
    struct ChangeMark {
        qint64 ownChanges = -1;
        qint64 othersCommits = -1;
        bool operator==(const ChangeMark&) const = default;
    };
    ChangeMark changeMark();

    // The schema version and the application id in the file's header.
    qint64 userVersion();
    qint64 applicationId();

    // Brings the schema up to the current version and stamps the application id (Migrations.cpp).
    void migrate();

    // Writes a compact copy of the database to `path`, replacing a file already there. The copy
    // is created with `mode` (as open(2) takes it; the umask still applies), private unless the
    // caller allows more. On failure no file is left at `path`.
    void backup(const QString& path, int mode = 0600);

    // The file a second connection can copy this database from as it stands: nothing for a
    // database in memory, or while a transaction is open (its changes are this connection's own).
    std::optional<QString> fileForCopies();

    // What `backup` writes, made from the database file at `source` on a connection of its own, so
    // it may run on any thread. Nothing may write `source` while the copy runs (it is read ahead
    // in large pieces): a private byte copy of the file. Setting `stop` ends the copy early with
    // an Error; no file is left at `path` then.
    static void compactCopy(
        const QString& source, const QString& path, int mode = 0600, const std::atomic<bool>* stop = nullptr);

    // Writes the bytes of the connection's database file into the open file `target`, read
    // through the connection's own open file: opening the database file again and closing it would
    // drop every lock this process holds on it, the connections' own included, since the system
    // keeps such locks per process and file. The caller keeps the file still meanwhile (a read
    // transaction of this connection). Throws Error with the reason.
    void copyFileInto(int target);

    // Ends the connection after folding any write-ahead log back into the file, so that a
    // closed database is one file. Calling it again does nothing.
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    sqlite3* handle()
    {
        settle();
        return handle_.get();
    }

    // Commits the transaction open on this connection on a thread of its own, so that the file's
    // flushes, which a busy disk makes last a good part of a second, never hold the caller's
    // thread. `landed` runs on that thread once the commit is through: with nothing, or with
    // SQLite's words for the failure, after which nothing of the transaction is in the file. Until
    // then every use of the connection and of its statements first waits for the commit (settle),
    // so that what is read after it is what it wrote.
    void commitBeside(std::function<void(std::optional<QString> failure)> landed);
    // Returns once a commit handed beside is through; at once when none is.
    void settle() const;
    // Whether a commit was handed beside and nothing has waited for it since.
    bool committingBeside() const;

    // Whether the transactions of this connection take the write lock as they begin ("BEGIN
    // IMMEDIATE"), as the connection a user's edits go through does: a transaction that reads
    // first and writes later cannot wait for another process's write (SQLite refuses it at once
    // rather than deadlock), while one that waits at its start gets the busy timeout. Off by
    // default, so that readings never keep writers out.
    void setImmediateTransactions(bool on) { immediateTransactions_ = on; }
    bool immediateTransactions() const { return immediateTransactions_; }

private:
    struct Closer {
        void operator()(sqlite3* handle) const;
    };
    // A commit running beside, shared with the statements so that they wait for it too.
    struct Flight;
    std::unique_ptr<sqlite3, Closer> handle_;
    std::shared_ptr<Flight> flight_;
    bool immediateTransactions_ = false;
};

// Every failure of the connection. The text is complete and shown to the user as it is:
// "Could not open database: ...", "SQL error: ..." for a statement that does not compile, or
// SQLite's message alone for a statement or script that fails while running.
class Database::Error : public UserError {
public:
    using UserError::UserError;
    Error(const QString& message, QString reason)
        : UserError(message)
        , reason_(std::move(reason))
    {
    }

    // SQLite's own text, without the "SQL error: " put before it, for messages that quote it.
    const QString& reason() const noexcept { return reason_.isEmpty() ? message() : reason_; }

private:
    QString reason_;
};

// The current result row of a statement, valid only while that row is current (during the
// row callback of query). Columns count from 0.
class Database::Row {
public:
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    // NULL reads as 0, "", an empty byte array or 0.0; isNull and optionalInt64 tell them apart.
    qint64 int64(int column) const;
    QString text(int column) const;
    std::optional<qint64> optionalInt64(int column) const;
    QByteArray blob(int column) const;
    double real(int column) const;
    bool isNull(int column) const;
    int columnCount() const;
    // The stored type of the value, for readers that must tell 5 from '5'.
    DbValue::Type type(int column) const;
    // The stored bytes of a text or blob without a copy, valid until the statement moves on.
    QByteArrayView bytes(int column) const;

private:
    friend class Database::Statement;
    explicit Row(sqlite3_stmt* statement)
        : statement_(statement)
    {
    }
    sqlite3_stmt* statement_;
};

// A compiled statement, finalised when it goes. Use: bind, step until it returns false, and
// bind again for the next round; bind resets the statement and clears the earlier arguments, so
// no value of an earlier round is ever stepped again by mistake.
class Database::Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Binds argument i to the (i + 1)-th parameter; parameters without an argument are NULL.
    void bind(const QList<DbValue>& args);

    // True when a result row is available, false when the statement has finished. A failure
    // throws Error with SQLite's message and leaves the statement reset, ready for new arguments.
    bool step();

    // Rewinds the statement to run again with the same arguments.
    void reset();

    Row row() const { return Row(statement_); }
    qint64 int64(int column) const { return row().int64(column); }
    QString text(int column) const { return row().text(column); }
    std::optional<qint64> optionalInt64(int column) const { return row().optionalInt64(column); }
    QByteArray blob(int column) const { return row().blob(column); }
    double real(int column) const { return row().real(column); }
    bool isNull(int column) const { return row().isNull(column); }

private:
    friend class Database;
    Statement(sqlite3_stmt* statement, std::shared_ptr<Flight> flight)
        : statement_(statement)
        , flight_(std::move(flight))
    {
    }
    void settle() const;
    sqlite3_stmt* statement_ = nullptr;
    std::shared_ptr<Flight> flight_;
};

// Keeps the rule that a change is one transaction: the constructor begins it ("BEGIN;", or
// "BEGIN IMMEDIATE;" on a connection of immediate transactions, or a given text), commit() ends
// it, and leaving the scope without a successful commit, also by an exception, rolls it back.
class Database::Transaction {
public:
    explicit Transaction(Database& db, const QString& begin = QString());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Ends the transaction with a commit beside (Database::commitBeside); leaving the scope then
    // rolls nothing back.
    void commitBeside(std::function<void(std::optional<QString> failure)> landed);

private:
    Database& db_;
    bool active_ = true;
};

template<class T, class Fn>
auto Database::query(const QString& sql, const QList<DbValue>& args, Fn map)
    -> QList<std::conditional_t<std::is_void_v<T>, std::invoke_result_t<Fn&, const Row&>, T>>
{
    QList<std::conditional_t<std::is_void_v<T>, std::invoke_result_t<Fn&, const Row&>, T>> results;
    Statement statement = prepare(sql);
    statement.bind(args);
    const Row row = statement.row();
    while (statement.step())
        results.append(map(row));
    return results;
}

} // namespace vesmor
