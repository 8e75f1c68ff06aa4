/*
 * Measures how fast rows go into the transactions table, once through the Database wrapper and
 * once through SQLite's C calls on the same connection type, so that the difference is the
 * wrapper's cost. Both benchmarks share the SQL text and the setup, which runs with the clock
 * paused. The timed part spans the opening of the transaction, the inserts, the commit and the
 * destruction of the round's objects, the connection included.
 */
#include "BenchSupport.h"
#include "database/Database.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using vesmor::Database;

namespace {

// The eleven placeholders are filled by position in both benchmarks, so a change to the column
// order here must be made in both sets of binds.
const char* const insertTransaction
    = "INSERT INTO transactions (account_id, date, check_no, payee, memo, amount_cents, cleared, category, "
      "tag,"
      " transfer_account, split_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";

// A fresh migrated data file with one account; returns the account's id.
qint64 freshBook(Database& db)
{
    // The accounts table has to exist before the insert below can name it.
    db.migrate();
    return db.run("INSERT INTO accounts (name, kind) VALUES (?, ?);", {"Checking", "checking"});
}

} // namespace

// The bulk path of an importer: one prepared INSERT into the transactions table of a data
// file, all rows in one transaction.
static void BM_InsertTransactionsWithPreparedStatement(benchmark::State& state)
{
    const QString file = vesmor::bench::scratchFolder() + "/bulk.vsm";
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Each round starts from an empty table; the previous round's connection is already gone,
        // as it was local to the loop body.
        QFile::remove(file);
        Database db(file);
        const qint64 account = freshBook(db);
        state.ResumeTiming();

        Database::Transaction transaction(db, "BEGIN IMMEDIATE;");
        Database::Statement insert = db.prepare(insertTransaction);
        for (int i = 0; i < rows; ++i) {
            // Amounts fall by one cent per row, from -4250 at row 0 to -4252 at row 2.
            insert.bind({account, QStringLiteral("2024-03-07"), QString(), QStringLiteral("Corner Grocery"),
                QStringLiteral("weekly shop"), qint64(-4250 - i), QStringLiteral("*"),
                QStringLiteral("Food:Groceries"), QString(), QString(), 0});
            insert.step();
        }
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_InsertTransactionsWithPreparedStatement)->Arg(200000)->Unit(benchmark::kMillisecond);

// The same rows through SQLite's C interface alone: the floor under the wrapper's figure.
static void BM_InsertTransactionsSqliteBaseline(benchmark::State& state)
{
    const QString file = vesmor::bench::scratchFolder() + "/baseline.vsm";
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        Database db(file);
        const qint64 account = freshBook(db);
        state.ResumeTiming();

        Database::Transaction transaction(db, "BEGIN IMMEDIATE;");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db.handle(), insertTransaction, -1, &insert, nullptr);
        const auto text = [&](int index, const char* value) {
            // SQLITE_TRANSIENT makes SQLite copy the text during the call; -1 has it read up to
            // the terminating zero.
            sqlite3_bind_text(insert, index, value, -1, SQLITE_TRANSIENT);
        };
        for (int i = 0; i < rows; ++i) {
            // A statement that has been stepped must be reset before it takes new values; on the
            // first pass this changes nothing.
            sqlite3_reset(insert);
            sqlite3_bind_int64(insert, 1, account);
            text(2, "2024-03-07");
            text(3, "");
            text(4, "Corner Grocery");
            text(5, "weekly shop");
            sqlite3_bind_int64(insert, 6, -4250 - i);
            text(7, "*");
            text(8, "Food:Groceries");
            text(9, "");
            text(10, "");
            sqlite3_bind_int64(insert, 11, 0);
            sqlite3_step(insert);
        }
        sqlite3_finalize(insert);
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_InsertTransactionsSqliteBaseline)->Arg(200000)->Unit(benchmark::kMillisecond);
