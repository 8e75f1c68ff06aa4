#include "database/Database.h"
#include "files/DocumentFiles.h"
#include "support/DiskFlushes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using vesmor::Database;
using vesmor::DbValue;

namespace {

// Used only in the checks below. A scoped enum never turns into an integer by itself, so DbValue
// would take it only through a constructor that casts or is too generic.
enum class Flag { off, on };

// Only values whose stored form is unambiguous can be bound.
static_assert(!std::is_constructible_v<DbValue, bool>);
// std::optional<bool> converts to std::optional<qint64> by itself, so a constructor taking the
// latter would silently accept the former unless it is kept out.
static_assert(!std::is_constructible_v<DbValue, std::optional<bool>>);
static_assert(!std::is_constructible_v<DbValue, Flag>);
static_assert(!std::is_constructible_v<DbValue, QDate>);
// Convertible asks more than constructible: the conversion must be implicit, which is what lets an
// optional stand directly in a braced argument list such as {id}.
static_assert(std::is_convertible_v<std::optional<qint64>, DbValue>);
static_assert(std::is_convertible_v<std::optional<QString>, DbValue>);

// A file that cannot be opened and an empty file both give empty bytes. Two failed reads therefore
// compare equal, so a test that compares files needs one of them known to hold data.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The assertions end only this helper, not the calling test, which goes on with whatever is on the
// disk. Truncate makes the bytes replace earlier content, also when the new content is shorter.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A missing row gives a marker text, but a NULL value reads as empty text. Tests that must tell
// NULL from '' therefore select quote(v) or typeof(v) instead of the value.
QString scalarText(Database& db, const QString& sql, const QList<DbValue>& args = {})
{
    const QStringList rows = db.query(sql, args, [](const Database::Row& row) { return row.text(0); });
    return rows.isEmpty() ? QStringLiteral("<no row>") : rows.first();
}

// Gives -1 when there is no row. A NULL value reads as 0, so an expected 0 is conclusive only for
// expressions that cannot be NULL, such as COUNT(*).
qint64 scalar(Database& db, const QString& sql)
{
    const QList<qint64> rows = db.query(sql, {}, [](const Database::Row& row) { return row.int64(0); });
    return rows.isEmpty() ? -1 : rows.first();
}

// Objects made inside the action are destroyed while the exception leaves it, so a Transaction in
// there has already ended when the message is returned. Only Database::Error is caught; another
// exception type goes on and fails the test.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Database::Error& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// GoogleTest builds a new fixture for each test, so file names may repeat between tests.
// Connections are locals of the test body and close before the fixture removes the folder.
class DatabaseTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // A real database of several pages, closed, so that damaging its bytes means something.
    QString makeDatabaseFile(const QString& name)
    {
        const QString file = path(name);
        Database db(file);
        db.exec("CREATE TABLE big (x TEXT NOT NULL);");
        // One transaction around the loop: without it each of the 2000 inserts would be a commit
        // of its own, with its own journal and flushes.
        Database::Transaction transaction(db);
        Database::Statement insert = db.prepare("INSERT INTO big (x) VALUES (?);");
        // Writes 2000 rows of 100 characters, 200000 in all, which the interruption test sums up.
        // The letter follows i % 26, so row 0 is all 'a', row 25 all 'z' and row 26 all 'a' again.
        for (int i = 0; i < 2000; ++i) {
            insert.bind({QString(100, QChar('a' + i % 26))});
            insert.step();
        }
        transaction.commit();
        return file;
    }

    QTemporaryDir dir;
};

TEST_F(DatabaseTest, OpenCreatesAMissingFileAndPreparesTheConnection)
{
    const QString file = path("new.vsm");
    Database db(file);
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(scalarText(db, "PRAGMA journal_mode;"), "delete");
    // SQLite keeps neither this setting nor the busy timeout in the file; both belong to the
    // connection. The values 1 and 5000 (milliseconds) must therefore be set on every opening, and
    // the cascade test depends on the first.
    EXPECT_EQ(scalar(db, "PRAGMA foreign_keys;"), 1);
    EXPECT_EQ(scalar(db, "PRAGMA busy_timeout;"), 5000);
}

TEST_F(DatabaseTest, AZeroByteFileOpensAsAnEmptyDatabase)
{
    writeFile(path("empty.vsm"), {});
    Database db(path("empty.vsm"));
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM sqlite_master;"), 0);
}

TEST_F(DatabaseTest, OpenFailsWithAClearMessageAndLeavesTheFileAlone)
{
    struct Case {
        const char* name;
        std::function<QString()> make; // returns the path to open
        QString message;
    };
    // Starts from a sound, closed database and changes only what the case is about, so the message
    // can be put down to that one change. It returns the path, as the make functions of the cases
    // must.
    const auto damaged = [this](const char* name, const std::function<void(QByteArray&)>& damage) {
        const QString file = makeDatabaseFile(name);
        QByteArray bytes = readFile(file);
        damage(bytes);
        writeFile(file, bytes);
        return file;
    };
    const QList<Case> cases = {
        {"missing folder", [this] { return path("missing/data.vsm"); },
            "Could not open database: unable to open database file"},
        {"directory",
            [this] {
                QDir(dir.path()).mkdir("folder.vsm");
                return path("folder.vsm");
            },
            "Could not open database: unable to open database file"},
        {"text file",
            [this] {
                writeFile(path("notes.txt"), QByteArray("Groceries 12.50\nRent 900.00\n").repeated(20));
                return path("notes.txt");
            },
            "file is not a database"},
        {"bit flipped in the magic text",
            [&] {
                // A SQLite file begins with the text "SQLite format 3". Flipping the lowest bit
                // turns 'S' (0x53) into 'R' (0x52), which is enough for the file not to be
                // recognised.
                return damaged("flipped.vsm", [](QByteArray& bytes) { bytes[0] = char(bytes[0] ^ 0x01); });
            },
            "file is not a database"},
        {"page size field damaged",
            [&] { return damaged("pagesize.vsm", [](QByteArray& bytes) { bytes[16] = char(0xFF); }); },
            "file is not a database"},
        {"cut inside the header",
            [&] { return damaged("cut50.vsm", [](QByteArray& bytes) { bytes.truncate(50); }); },
            "database disk image is malformed"},
        {"cut after the first page",
            [&] { return damaged("cut4096.vsm", [](QByteArray& bytes) { bytes.truncate(4096); }); },
            "database disk image is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.make();
        // Taken after make() and before the opening, so it shows any byte the failed opening
        // changes. For the missing folder and the directory both reads are empty; there the
        // message and the check after the loop do the work.
        const QByteArray before = readFile(file);
        EXPECT_EQ(errorOf([&] { Database db(file); }), c.message);
        EXPECT_EQ(readFile(file), before);
        EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
    }
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

TEST_F(DatabaseTest, ARelativeNameBeginningWithFileIsAPlainFileName)
{
    // The destructor puts the working folder back on every way out, also when the assertion below
    // ends the test early, and before the fixture deletes the folder the process is standing in.
    struct WorkingFolder {
        QString previous = QDir::currentPath();
        ~WorkingFolder() { QDir::setCurrent(previous); }
    } restore;
    // The name has to be relative: an absolute path begins with a slash, never with "file:", and
    // would not reach the case under test.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        Database db("file:books.vsm?mode=ro");
        // Were the name read as a URI, mode=ro would open books.vsm read-only and this statement
        // would fail. In the same way mode=memory on the next line would leave no file behind.
        db.exec("CREATE TABLE t (x);");
        db.backup("file:copy.vsmb?mode=memory");
    }
    EXPECT_TRUE(QFileInfo::exists(path("file:books.vsm?mode=ro")));
    EXPECT_TRUE(QFileInfo::exists(path("file:copy.vsmb?mode=memory")));
}

TEST_F(DatabaseTest, ErrorsCarryTheirCompleteText)
{
    Database db(path("errors.vsm"));
    db.exec("CREATE TABLE t (x TEXT NOT NULL UNIQUE);");
    db.run("INSERT INTO t (x) VALUES (?);", {"taken"});

    struct Case {
        const char* name;
        std::function<void()> action;
        QString message;
    };
    // The expected texts fix where the prefix "SQL error: " belongs: on statements that run or
    // query cannot prepare, such as an unknown table. Errors from exec, and constraint errors
    // raised while a statement runs, carry SQLite's bare text.
    const QList<Case> cases = {
        {"script syntax error", [&] { db.exec("BOGUS;"); }, "near \"BOGUS\": syntax error"},
        {"unknown table in run", [&] { db.run("INSERT INTO nope VALUES (1);"); },
            "SQL error: no such table: nope"},
        {"unknown column in query",
            [&] {
                db.query<qint64>(
                    "SELECT nope FROM t;", {}, [](const Database::Row& r) { return r.int64(0); });
            },
            "SQL error: no such column: nope"},
        {"NULL into NOT NULL", [&] { db.run("INSERT INTO t (x) VALUES (?);", {nullptr}); },
            "NOT NULL constraint failed: t.x"},
        {"duplicate", [&] { db.run("INSERT INTO t (x) VALUES (?);", {"taken"}); },
            "UNIQUE constraint failed: t.x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.action), c.message);
    }

    // Callers that know only the general UserError must get the same text through what(), so the
    // error is caught here by that type and not as Database::Error.
    try {
        db.exec("BOGUS;");
        FAIL() << "no error";
    } catch (const vesmor::UserError& error) {
        EXPECT_STREQ(error.what(), "near \"BOGUS\": syntax error");
    }
}

TEST_F(DatabaseTest, AClosedConnectionReportsUnknownError)
{
    Database db(path("closed.vsm"));
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.handle(), nullptr);
    // With no connection there is no SQLite message to ask for, so a fixed text takes its place.
    // run still puts its prefix before it, while exec and backup do not.
    EXPECT_EQ(errorOf([&] { db.exec("SELECT 1;"); }), "unknown error");
    EXPECT_EQ(errorOf([&] { db.run("SELECT 1;"); }), "SQL error: unknown error");
    EXPECT_EQ(errorOf([&] { db.backup(path("copy.vsmb")); }), "unknown error");
    // Closing again must do nothing, since a connection may be closed by hand before its owner
    // closes it too.
    db.close();
    EXPECT_FALSE(db.isOpen());
}

TEST_F(DatabaseTest, ValuesBindAsTheirOwnType)
{
    struct Case {
        const char* name;
        DbValue value;
        QString type;
        QString quoted;
    };
    // Each value is checked twice, by its storage class and by its SQL literal. Mind the pair that
    // looks alike: a null const char* becomes NULL, but a null QString becomes the empty text '',
    // so it fits a NOT NULL column. Text with a NUL inside reads back as the part before it
    // ("ab\0cd" as 'ab'), while bytes keep theirs (X'000102').
    const QList<Case> cases = {
        {"default", DbValue(), "null", "NULL"},
        {"nullptr", nullptr, "null", "NULL"},
        {"nullopt", std::nullopt, "null", "NULL"},
        {"empty optional integer", std::optional<qint64>(), "null", "NULL"},
        {"optional integer", std::optional<qint64>(7), "integer", "7"},
        {"empty optional text", std::optional<QString>(), "null", "NULL"},
        {"optional text", std::optional<QString>("x"), "text", "'x'"},
        {"int", 42, "integer", "42"},
        {"unsigned", 7u, "integer", "7"},
        {"smallest 64-bit", std::numeric_limits<qint64>::min(), "integer", "-9223372036854775808"},
        {"largest 64-bit", std::numeric_limits<qint64>::max(), "integer", "9223372036854775807"},
        {"double", 1.5, "real", "1.5"},
        {"text", QString::fromUtf8("Caf\xc3\xa9 \xe2\x98\x95"), "text",
            QString::fromUtf8("'Caf\xc3\xa9 \xe2\x98\x95'")},
        {"text with a quote", QString("O'Brien'; DROP TABLE t; --"), "text",
            "'O''Brien''; DROP TABLE t; --'"},
        {"const char*", "abc", "text", "'abc'"},
        {"null const char*", static_cast<const char*>(nullptr), "null", "NULL"},
        {"null QString", QString(), "text", "''"},
        {"empty QString", QString(""), "text", "''"},
        {"text ends at NUL", QString::fromUtf8("ab\0cd", 5), "text", "'ab'"},
        {"UTF-8 text", DbValue::utf8Text("Caf\xc3\xa9 \xe2\x98\x95"), "text",
            QString::fromUtf8("'Caf\xc3\xa9 \xe2\x98\x95'")},
        {"empty UTF-8 text", DbValue::utf8Text(QByteArrayView()), "text", "''"},
        {"UTF-8 text ends at NUL", DbValue::utf8Text(QByteArrayView("ab\0cd", 5)), "text", "'ab'"},
        {"empty bytes", QByteArray(), "blob", "X''"},
        {"bytes with NUL", QByteArray("\0\1\2", 3), "blob", "X'000102'"},
    };
    Database db(path("binds.vsm"));
    db.exec("CREATE TABLE t (v);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table has no key of its own, so the row id returned by run is what finds this case's
        // row again among those of the earlier cases.
        const qint64 id = db.run("INSERT INTO t (v) VALUES (?);", {c.value});
        EXPECT_EQ(scalarText(db, "SELECT typeof(v) FROM t WHERE rowid = ?;", {id}), c.type);
        EXPECT_EQ(scalarText(db, "SELECT quote(v) FROM t WHERE rowid = ?;", {id}), c.quoted);
    }
}

TEST_F(DatabaseTest, RowReadersTellNullFromEmpty)
{
    Database db(path("rows.vsm"));
    struct Read {
        qint64 int64;
        QString text;
        std::optional<qint64> optional;
        QByteArray blob;
        bool null;
        double real;
    };
    const auto read = [](const Database::Row& row) {
        return Read {
            row.int64(0), row.text(0), row.optionalInt64(0), row.blob(0), row.isNull(0), row.real(0)};
    };
    const QList<Read> rows
        = db.query("SELECT NULL UNION ALL SELECT 0 UNION ALL SELECT X'' UNION ALL SELECT 2.5;", {}, read);
    // Must end the test when it fails, because the lines below index up to rows[3].
    ASSERT_EQ(rows.size(), 4);
    // The plain readers turn NULL into 0, "" or empty bytes. Only isNull and optionalInt64 tell it
    // from a stored 0, as the second row shows.
    EXPECT_EQ(rows[0].int64, 0);
    EXPECT_EQ(rows[0].text, "");
    EXPECT_EQ(rows[0].optional, std::nullopt);
    EXPECT_TRUE(rows[0].blob.isEmpty());
    EXPECT_TRUE(rows[0].null);
    EXPECT_EQ(rows[1].optional, 0);
    EXPECT_FALSE(rows[1].null);
    EXPECT_TRUE(rows[2].blob.isEmpty());
    // SQLite hands out a null pointer for a blob of length zero as well, so isNull has to go by
    // the column's type and not by the pointer.
    EXPECT_FALSE(rows[2].null);
    EXPECT_EQ(rows[3].real, 2.5);
}

TEST_F(DatabaseTest, RunReturnsTheLastInsertedRowId)
{
    Database db(path("run.vsm"));
    db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, x INTEGER);");
    // Nothing was inserted on this connection yet, so the last row id is 0.
    EXPECT_EQ(db.run("UPDATE t SET x = 1;"), 0);
    EXPECT_EQ(db.run("INSERT INTO t (id, x) VALUES (41, ?);", {1}), 41);
    EXPECT_EQ(db.run("INSERT INTO t (x) VALUES (?);", {2}), 42);
    // An UPDATE does not move the last row id: it stays 42 from the insert before, although row 41
    // is the one changed. The result of run means something only after an INSERT.
    EXPECT_EQ(db.run("UPDATE t SET x = 3 WHERE id = 41;"), 42);
    EXPECT_EQ(db.lastInsertRowId(), 42);
}

TEST_F(DatabaseTest, RunAndQueryUseOnlyTheFirstStatement)
{
    Database db(path("first.vsm"));
    db.exec("CREATE TABLE t (x INTEGER); CREATE TABLE u (x INTEGER);");
    // What follows the first statement is dropped without an error: the insert into u never
    // happens, and neither does the DELETE in the query below. Scripts have to go through exec.
    db.run("INSERT INTO t VALUES (1); INSERT INTO u VALUES (2);");
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM t;"), 1);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM u;"), 0);

    const QList<qint64> rows = db.query(
        "SELECT x FROM t; DELETE FROM t;", {}, [](const Database::Row& row) { return row.int64(0); });
    EXPECT_EQ(rows, QList<qint64> {1});
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM t;"), 1);
}

TEST_F(DatabaseTest, ExecRunsAScriptUntilItsFirstFailure)
{
    Database db(path("script.vsm"));
    db.exec("");
    db.exec("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);");
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM t;"), 2);

    EXPECT_EQ(errorOf([&] {
        db.exec("INSERT INTO t VALUES (3); INSERT INTO nope VALUES (4); INSERT INTO t VALUES (5);");
    }),
        "no such table: nope");
    // exec opens no transaction of its own, so what ran before the failure stays: the two rows
    // from above plus the 3. The 5 comes after the failing statement and is never reached.
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM t;"), 3);
}

TEST_F(DatabaseTest, QueryFailingAfterSomeRowsThrows)
{
    Database db(path("late.vsm"));
    db.exec("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2), (3);");
    int mapped = 0;
    const QString message = errorOf([&] {
        // The expression builds the smallest 64-bit integer, whose absolute value does not fit
        // into 64 bits. Rows 1 and 2 are mapped, then row 3 fails; query throws instead of
        // returning a list of two that looks complete.
        db.query<qint64>("SELECT CASE WHEN x = 3 THEN abs(-9223372036854775807 - 1) ELSE x END FROM t;", {},
            [&](const Database::Row& row) {
                ++mapped;
                return row.int64(0);
            });
    });
    EXPECT_EQ(message, "integer overflow");
    EXPECT_EQ(mapped, 2);
}

TEST_F(DatabaseTest, QueryDeducesTheElementTypeFromTheMapping)
{
    Database db(path("deduce.vsm"));
    const auto rows = db.query(
        "SELECT 'a' UNION ALL SELECT 'b';", {}, [](const Database::Row& row) { return row.text(0); });
    // The element type follows from what the mapping returns, here QString. The decay removes the
    // const of the variable before the types are compared.
    static_assert(std::is_same_v<std::decay_t<decltype(rows)>, QList<QString>>);
    EXPECT_EQ(rows, (QStringList {"a", "b"}));
}

TEST_F(DatabaseTest, ForeignKeysCascade)
{
    Database db(path("cascade.vsm"));
    db.exec("CREATE TABLE parent (id INTEGER PRIMARY KEY);"
            "CREATE TABLE child (id INTEGER PRIMARY KEY,"
            " parent_id INTEGER NOT NULL REFERENCES parent(id) ON DELETE CASCADE);"
            "INSERT INTO parent VALUES (1); INSERT INTO child (parent_id) VALUES (1);");
    db.run("DELETE FROM parent WHERE id = ?;", {1});
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM child;"), 0);
}

TEST_F(DatabaseTest, CloseLeavesOneFileInRollbackJournalMode)
{
    const QString file = path("wal.vsm");
    {
        Database db(file);
        db.exec("PRAGMA journal_mode=WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1);");
        // Makes sure the log really exists now; otherwise its absence after the close would prove
        // nothing.
        ASSERT_TRUE(QFileInfo::exists(file + "-wal"));
        db.close();
        db.close();
        EXPECT_FALSE(QFileInfo::exists(file + "-wal"));
        EXPECT_FALSE(QFileInfo::exists(file + "-shm"));
    }
    Database reopened(file);
    // SQLite records write-ahead mode in the file itself, so it would outlast the connection if
    // nothing switched it back.
    EXPECT_EQ(scalarText(reopened, "PRAGMA journal_mode;"), "delete");
    EXPECT_EQ(scalar(reopened, "SELECT COUNT(*) FROM t;"), 1);
}

TEST_F(DatabaseTest, OpeningRecoversAWriteAheadLogAndSwitchesBack)
{
    // A program that crashed while in write-ahead mode left the file and its log behind.
    const QString live = path("live.vsm");
    Database writer(live);
    // Without automatic checkpoints the table and its row stay in the log. The writer must also
    // stay open until the copies are made, as the last connection to close would move the log into
    // the file and delete it.
    writer.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
    const QString file = path("crashed.vsm");
    ASSERT_TRUE(QFile::copy(live, file));
    // The log must carry the database's name plus "-wal", or SQLite will not find it. The shared
    // memory file is not needed, because SQLite rebuilds it from the log.
    ASSERT_TRUE(QFile::copy(live + "-wal", file + "-wal"));

    Database reopened(file);
    EXPECT_EQ(scalarText(reopened, "PRAGMA journal_mode;"), "delete");
    EXPECT_EQ(scalar(reopened, "SELECT COUNT(*) FROM t;"), 1);
    EXPECT_FALSE(QFileInfo::exists(file + "-wal"));
}

TEST_F(DatabaseTest, ALockedDatabaseReportsSQLitesMessage)
{
    const QString file = path("locked.vsm");
    Database holder(file);
    holder.exec("CREATE TABLE t (x);");
    // BEGIN IMMEDIATE takes the write lock at once, while other connections may still read. The
    // second connection can therefore prepare its insert and fails only when it runs, so the
    // message has no prefix.
    Database::Transaction transaction(holder, "BEGIN IMMEDIATE;");
    holder.run("INSERT INTO t VALUES (1);");

    Database other(file);
    // Shortens the wait from the usual 5000 milliseconds, which the test would otherwise spend in
    // full before the error comes.
    other.exec("PRAGMA busy_timeout = 50;");
    EXPECT_EQ(errorOf([&] { other.run("INSERT INTO t VALUES (2);"); }), "database is locked");
}

// The mark tells the connection's own writes and another connection's commits apart from no
// change at all: what was read before either can no longer be trusted.
TEST_F(DatabaseTest, TheChangeMarkMovesWithOwnWritesAndWithOtherConnectionsCommits)
{
    const QString file = path("marked.vsm");
    Database own(file);
    own.exec("CREATE TABLE t (x);");
    Database other(file);
    const Database::ChangeMark start = own.changeMark();
    EXPECT_GE(start.othersCommits, 0);
    // Taking the mark must not move it, or a caller would find a change each time it looks.
    EXPECT_EQ(own.changeMark(), start);

    other.run("INSERT INTO t VALUES (1);");
    const Database::ChangeMark afterOther = own.changeMark();
    // Each half moves alone: the other connection's insert leaves ownChanges as it was, and the
    // own insert further down leaves othersCommits as it was.
    EXPECT_EQ(afterOther.ownChanges, start.ownChanges);
    EXPECT_NE(afterOther.othersCommits, start.othersCommits);

    own.run("INSERT INTO t VALUES (2);");
    const Database::ChangeMark afterOwn = own.changeMark();
    EXPECT_NE(afterOwn.ownChanges, afterOther.ownChanges);
    EXPECT_EQ(afterOwn.othersCommits, afterOther.othersCommits);
}

TEST_F(DatabaseTest, AFlagRaisedOnAnotherThreadInterruptsTheRunningStatement)
{
    Database db(makeDatabaseFile("interrupted.vsm"));
    std::atomic<bool> stop = false;
    // The connection watches the flag through this pointer, so the flag must outlive its use. Here
    // stop is declared after db and goes first, which is why the pointer is taken back at the end
    // of the test.
    db.interruptWhen(&stop);
    EXPECT_EQ(scalar(db, "SELECT SUM(LENGTH(x)) FROM big"), 200000);

    // A query that would run for ever unless something cuts it short.
    std::thread raiser([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    EXPECT_EQ(errorOf([&] {
        // The count never completes, so no row is ever delivered. The interruption has to work
        // inside a single step and not merely between two rows.
        db.query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n", {},
            [](const Database::Row& row) { return row.int64(0); });
    }),
        "interrupted");
    // Reached also after the interruption, because errorOf catches the error. Destroying a thread
    // that was not joined would end the whole process.
    raiser.join();
    EXPECT_EQ(errorOf([&] { scalar(db, "SELECT SUM(LENGTH(x)) FROM big"); }), "interrupted")
        << "while it stays raised";

    db.interruptWhen(nullptr);
    EXPECT_EQ(scalar(db, "SELECT SUM(LENGTH(x)) FROM big"), 200000);
}

TEST_F(DatabaseTest, APreparedStatementIsReusedWithFreshArguments)
{
    Database db(path("bulk.vsm"));
    db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER, b TEXT UNIQUE);");
    Database::Statement insert = db.prepare("INSERT INTO t (a, b) VALUES (?, ?);");
    {
        Database::Transaction transaction(db);
        for (int i = 0; i < 1000; ++i) {
            insert.bind({i, QString::number(i)});
            // step returns true only when there is a row to read, which an INSERT never has. The
            // loop calls no reset, so bind itself must make the statement ready for the next
            // round.
            EXPECT_FALSE(insert.step());
        }
        transaction.commit();
    }
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM t;"), 1000);

    // Arguments of an earlier round never leak into a later one.
    insert.bind({5000});
    insert.step();
    // Only the first of two arguments was given. Had the second kept its value from the loop's
    // last round, "999", the insert would have broken the UNIQUE rule instead of storing NULL.
    EXPECT_EQ(scalarText(db, "SELECT quote(b) FROM t WHERE a = 5000;"), "NULL");

    // A failing step reports SQLite's message and leaves the statement usable.
    insert.bind({1, "1"});
    // The loop already stored "1" for i = 1. The bind that follows comes straight after the
    // failure, with no reset between them.
    EXPECT_EQ(errorOf([&] { insert.step(); }), "UNIQUE constraint failed: t.b");
    insert.bind({6000, "new"});
    insert.step();
    EXPECT_EQ(scalar(db, "SELECT a FROM t WHERE b = 'new';"), 6000);

    Database::Statement moved = std::move(insert);
    moved.bind({7000, "moved"});
    moved.step();
    EXPECT_EQ(db.lastInsertRowId(), scalar(db, "SELECT id FROM t WHERE b = 'moved';"));
}

TEST_F(DatabaseTest, APreparedQueryStepsThroughItsRows)
{
    Database db(path("select.vsm"));
    db.exec("CREATE TABLE t (a INTEGER, b TEXT); INSERT INTO t VALUES (1, 'one'), (2, NULL);");
    Database::Statement select = db.prepare("SELECT a, b FROM t WHERE a >= ? ORDER BY a;");
    select.bind({1});
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.int64(0), 1);
    EXPECT_EQ(select.text(1), "one");
    ASSERT_TRUE(select.step());
    EXPECT_TRUE(select.isNull(1));
    EXPECT_FALSE(select.step());
    // reset starts the rows over but keeps the bound argument. If it were cleared, a >= NULL would
    // match no row and the next step would return false.
    select.reset();
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.int64(0), 1);

    // SQLite makes no statement at all out of a mere comment. Binding arguments to it and stepping
    // it must still work, and simply give no rows.
    Database::Statement nothing = db.prepare("  -- just a comment");
    nothing.bind({1});
    EXPECT_FALSE(nothing.step());
}

TEST_F(DatabaseTest, ATransactionCommitsOrRollsBack)
{
    Database db(path("transaction.vsm"));
    db.exec("CREATE TABLE t (x INTEGER);");
    {
        Database::Transaction transaction(db);
        db.run("INSERT INTO t VALUES (1);");
        transaction.commit();
    }
    {
        // Never committed, so the end of the scope takes the 2 back. In the next block an error
        // leaves the scope before commit is reached, which takes the 3 back the same way.
        Database::Transaction transaction(db);
        db.run("INSERT INTO t VALUES (2);");
    }
    EXPECT_EQ(errorOf([&] {
        Database::Transaction transaction(db);
        db.run("INSERT INTO t VALUES (3);");
        db.run("INSERT INTO nope VALUES (4);");
        transaction.commit();
    }),
        "SQL error: no such table: nope");
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM t;"), 1);

    Database::Transaction outer(db);
    // SQLite does not nest BEGIN. The constructor of the inner transaction throws, so the inner
    // destructor never runs.
    EXPECT_EQ(
        errorOf([&] { Database::Transaction inner(db); }), "cannot start a transaction within a transaction");
}

TEST_F(DatabaseTest, AFailedCommitStillRollsBackWhenTheScopeEnds)
{
    Database db(path("commit.vsm"));
    db.exec("CREATE TABLE parent (id INTEGER PRIMARY KEY);"
            "CREATE TABLE child (parent_id INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);");
    // A deferred foreign key is checked only at COMMIT. SQLite then refuses the commit but leaves
    // the transaction open, so the destructor must still roll back after a commit that was tried
    // and failed.
    EXPECT_EQ(errorOf([&] {
        Database::Transaction transaction(db);
        db.run("INSERT INTO child VALUES (99);");
        transaction.commit();
    }),
        "FOREIGN KEY constraint failed");
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM child;"), 0);
    // Would fail with the message about a transaction within a transaction if the failed one were
    // still open.
    Database::Transaction next(db);
    next.commit();
}

TEST_F(DatabaseTest, BackupWritesACompleteCopy)
{
    const QString source = makeDatabaseFile("source.vsm");
    Database db(source);
    db.run("INSERT INTO big (x) VALUES (?);", {"last"});

    // The first name has a quote and spaces, which would break SQL that had the path pasted into
    // it. The second already exists, and VACUUM INTO by itself refuses a target that holds data.
    const QStringList targets = {path("Bob's backup 2024-03-07.vsmb"), path("replaced.vsmb")};
    writeFile(targets[1], "an older backup that is not a database");
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        db.backup(target);
        Database copy(target);
        EXPECT_EQ(scalar(copy, "SELECT COUNT(*) FROM big;"), 2001);
        EXPECT_EQ(scalarText(copy, "PRAGMA integrity_check;"), "ok");
    }
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM big;"), 2001);
}

// A backup is made through a connection of its own, so that the store's large page cache is not
// filled with the copy; the file must be the one the store's connection itself would write, and
// hold what that connection committed last.
TEST_F(DatabaseTest, ABackupIsTheCopyTheConnectionItselfWouldWrite)
{
    Database db(makeDatabaseFile("source.vsm"));
    // A negative cache size counts KiB, so this is 64 MiB.
    db.exec("PRAGMA cache_size = -65536;");
    db.run("INSERT INTO big (x) VALUES (?);", {"committed just now"});
    db.backup(path("backup.vsmb"));
    db.run("VACUUM INTO ?;", {path("direct.vsmb")});

    // Two unreadable files would compare equal as empty bytes, so one of them is shown to hold
    // data first.
    ASSERT_FALSE(readFile(path("direct.vsmb")).isEmpty());
    EXPECT_TRUE(readFile(path("backup.vsmb")) == readFile(path("direct.vsmb")));
}

// A compact copy of a file nothing else writes reads and writes it in large pieces; the copy must
// still be byte for byte the one the connection itself writes, also of a book larger than SQLite's
// small cache, and a disk that fills up at the very end must still fail the copy.
TEST_F(DatabaseTest, ACompactCopyOfAFileIsTheConnectionsOwnCopy)
{
    const QString source = path("source.vsm");
    {
        Database db(source);
        // Of 60000 rows every third is deleted, which leaves 40000 and gaps for the compact copy
        // to close. Each name has 80 hex digits and is stored in both table and index, roughly 6.4
        // million bytes together, which is past the 4 MiB asserted below.
        db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, amount INTEGER);"
                "CREATE INDEX t_name ON t(name, amount);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                "INSERT INTO t (name, amount) SELECT hex(randomblob(40)), i * 7 FROM n;"
                "DELETE FROM t WHERE id % 3 = 0;");
        db.run("VACUUM INTO ?;", {path("direct.vsmb")});
    }
    const QByteArray direct = readFile(path("direct.vsmb"));
    ASSERT_GT(direct.size(), 4 * 1024 * 1024);

    Database::compactCopy(source, path("copy.vsmb"));
    EXPECT_TRUE(readFile(path("copy.vsmb")) == direct);

    // The first limit stops the copy early, at 524288 bytes. The second is three pages of 4096
    // bytes, 12288 in all, short of the finished size, so only the very last writes fail.
    for (const qint64 limit : {qint64(512 * 1024), qint64(direct.size() - 3 * 4096)}) {
        SCOPED_TRACE(limit);
        rlimit original {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
        // Going over the file size limit raises SIGXFSZ, which by default ends the process.
        // Ignored, it lets the write fail with an ordinary error, as on a full disk.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = original;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        small.rlim_cur = rlim_t(limit);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString message = errorOf([&] { Database::compactCopy(source, path("full.vsmb")); });
        // Limit and handler are put back before the checks, so that nothing written from here on,
        // such as test output going to a file, runs into the limit.
        setrlimit(RLIMIT_FSIZE, &original);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_NE(message, "<no error>");
        EXPECT_FALSE(QFileInfo::exists(path("full.vsmb")));
    }
}

// A copy is a temporary file its caller flushes whole before it renames it into place (or reads
// it back to seal it): the copy's own writing waits for the disk nowhere, which on a busy disk
// took seconds of every quit. Copying into place still flushes the finished file and its folder.
TEST_F(DatabaseTest, ACopyLeavesItsFlushToWhoeverPutsItInPlace)
{
    const QString source = makeDatabaseFile("source.vsm");
    Database db(source);
    db.run("INSERT INTO big (x) VALUES (?);", {"kept last"});
    {
        // Declared after the insert above, whose commit makes flushes of its own that do not
        // belong to the copies.
        const vesmor::test::DiskFlushes flushes;
        Database::compactCopy(source, path("compact.vsmb"));
        db.backup(path("backup.vsmb"));
        EXPECT_EQ(flushes.onAnyThread(), 0);
    }
    for (const QString& copy : {path("compact.vsmb"), path("backup.vsmb")}) {
        Database opened(copy);
        EXPECT_EQ(opened.query<QString>("SELECT x FROM big ORDER BY rowid DESC LIMIT 1", {},
                      [](const Database::Row& row) { return row.text(0); }),
            QList<QString> {"kept last"});
    }

    const vesmor::test::DiskFlushes flushes;
    vesmor::DocumentFiles::writeCompactCopy(source, path("placed.vsmb"), source);
    EXPECT_GE(flushes.onAnyThread(), 2);
    // Flushing and putting the file in place must not change its content: it equals the copy made
    // without any flush.
    EXPECT_TRUE(readFile(path("placed.vsmb")) == readFile(path("compact.vsmb")));
}

TEST_F(DatabaseTest, AFailedBackupLeavesNoFile)
{
    Database db(makeDatabaseFile("source.vsm"));

    // The message names the target without its folder and adds the system's own reason.
    EXPECT_EQ(errorOf([&] { db.backup(path("missing/copy.vsmb")); }),
        "Could not write copy.vsmb: No such file or directory");

    {
        Database::Transaction transaction(db);
        // The copy is made by VACUUM, which SQLite refuses while a transaction is open, even one
        // that has not written anything yet.
        EXPECT_EQ(errorOf([&] { db.backup(path("intransaction.vsmb")); }),
            "cannot VACUUM from within a transaction");
        EXPECT_FALSE(QFileInfo::exists(path("intransaction.vsmb")));
    }

    // A disk that fills up part-way: writes beyond the file size limit fail.
    rlimit original {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = original;
    // 65536 bytes are well below the 200000 characters in the table, so the copy begins and then
    // fails part-way. The unfinished file must be gone afterwards.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString message = errorOf([&] { db.backup(path("full.vsmb")); });
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_NE(message, "<no error>");
    EXPECT_FALSE(QFileInfo::exists(path("full.vsmb")));
}

} // namespace

// The system keeps a process's locks on a file per process and drops them all when the process
// closes any handle of that file: a copy of the file that opened it once more and closed it let
// another process write the book while a reader here still held it. The copy goes through the
// connection's own handle; the hold stays, and the copy is the file byte for byte.
TEST_F(DatabaseTest, ACopyOfTheFileKeepsTheReadersHoldOnIt)
{
    const QString file = makeDatabaseFile("held.sqlite");
    Database reader(file);
    // A plain BEGIN takes no lock yet. The count below takes the read lock, and it lasts until the
    // ROLLBACK.
    reader.exec("BEGIN;");
    ASSERT_EQ(reader.query<qint64>("SELECT count(*) FROM big", {}, [](const Database::Row& row) { return row.int64(0); }),
        QList<qint64> {2000});
    const QString copy = path("copy.sqlite");
    // O_EXCL makes sure the copy goes into a new file, and O_CLOEXEC keeps the descriptor from
    // being passed on to the process started below.
    const int target = ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(target, 0);
    reader.copyFileInto(target);
    // The descriptor still belongs to the caller: copyFileInto must leave it open, or this close
    // would fail.
    ASSERT_EQ(::close(target), 0);

    // Another process (not a fork, which would share this one's view of its locks) tries to write
    // the book at once, without waiting.
    QProcess other;
    // Exit code 3 stands for the refused write and 0 for one that went through. The read lock
    // stops the other process at its commit at the latest, and timeout=0 makes it give up at once.
    other.start(QStringLiteral("python3"),
        {QStringLiteral("-c"),
            QStringLiteral("import sqlite3, sys\n"
                           "c = sqlite3.connect(sys.argv[1], timeout=0)\n"
                           "try:\n"
                           "    c.execute(\"INSERT INTO big (x) VALUES ('other')\")\n"
                           "    c.commit()\n"
                           "except sqlite3.OperationalError:\n"
                           "    sys.exit(3)\n"),
            file});
    ASSERT_TRUE(other.waitForFinished(30000));
    EXPECT_EQ(other.exitCode(), 3) << "another process wrote the book while it was held";
    reader.exec("ROLLBACK;");

    // The book is opened here only after the other process is done and the transaction has ended,
    // because closing this handle would itself drop the lock under test.
    QFile original(file);
    QFile copied(copy);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), original.readAll());
}
