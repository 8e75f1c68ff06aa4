// A plain book that two processes edit at once: each edit waits for the other's write instead of
// failing with SQLite's bare "database is locked".

#include "database/Database.h"
#include "editor/TransactionEditing.h"
#include "store/AppStore.h"

#include "support/TxnFixture.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace vesmor {
namespace {

// Both tests run on a store that writes to a real file, so a second Database opened on the same
// path contends for SQLite's write lock as another process would.
class SharedPlainBook : public test::TxnFixture {};

// Two connections each add 50 rows while the other is writing, and all 100 must be in the file at
// the end. The second connection's failures go into an atomic because they are counted on its own
// thread.
TEST_F(SharedPlainBook, EditsOfTwoConnectionsAtOnceAllLand)
{
    const qint64 checking = makeAccount("Checking");
    const QString file = store->dataPath();
    std::atomic<int> otherFailures = 0;
    // The other process: each of its edits reads, then writes, as an edit does.
    std::thread other([&] {
        Database db(file);
        // A deferred transaction that has read and then wants to write can get a busy error at
        // once, without the timeout being used. Taking the write lock at BEGIN makes it wait there
        // instead.
        db.setImmediateTransactions(true);
        for (int i = 0; i < 50; ++i) {
            try {
                Database::Transaction transaction(db);
                const qint64 rows = db.query<qint64>("SELECT COUNT(*) FROM transactions", {},
                                          [](const Database::Row& row) { return row.int64(0); })
                                        .value(0);
                db.run("INSERT INTO transactions(account_id, date, payee, amount_cents) VALUES (?, '2024-05-01', "
                       "'Other', ?)",
                    {checking, -rows});
                transaction.commit();
            } catch (const UserError&) {
                // An exception that left the thread function would end the whole test program, so
                // it is counted here and checked after the join.
                ++otherFailures;
            }
        }
    });
    int failures = 0;
    for (int i = 0; i < 50; ++i) {
        if (!saveTransaction(*store, newDraft(checking, "2024-05-02", -100 - i, "Here", "Food"), false)) {
            ++failures;
            ADD_FAILURE() << store->errorMessage().value_or(QString()).toStdString();
        }
    }
    // Join before the checks: until then the thread may still be adding rows.
    other.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(otherFailures, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 100);
}

TEST_F(SharedPlainBook, AnEditThatCannotWaitLongEnoughSaysSoInTheProgramsWords)
{
    const qint64 checking = makeAccount("Checking");
    Database holder(store->dataPath());
    // The write lock is held until the end of the test, so the store's save cannot get it however
    // often it tries.
    Database::Transaction held(holder, QStringLiteral("BEGIN IMMEDIATE;"));
    holder.run("INSERT INTO accounts(name, kind) VALUES ('Other', 'cash')");
    // The timeout is in milliseconds and belongs to this one connection; a short one keeps the
    // test quick.
    sqlite3_busy_timeout(store->db()->handle(), 50);

    EXPECT_FALSE(saveTransaction(*store, newDraft(checking, "2024-05-02", -100, "Here")));
    EXPECT_EQ(store->errorMessage().value_or(QString()),
        "Another program kept “" + QFileInfo(store->dataPath()).fileName()
            + "” busy, so the change wasn't saved. Nothing was lost: try again in a moment.");
}

} // namespace
} // namespace vesmor
