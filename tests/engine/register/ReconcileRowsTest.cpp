/*
 * Runs 300 random changes against one long-lived ReconcileRows and compares it after each with a
 * fresh reading. Because the same object lives through the whole run, anything stale it carries
 * over from an earlier step shows up as a difference. The ledger covers April 2024 in two accounts
 * and the statement ends on the 20th, so rows lie on both sides of that day and can cross it.
 */
#include "register/ReconcileRows.h"

#include "database/Database.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

#include <QRandomGenerator>

using namespace vesmor;

namespace {

class ReconcileRowsTest : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    static QList<qint64> ids(const QList<Txn>& rows)
    {
        QList<qint64> out;
        for (const Txn& row : rows)
            out << row.id;
        return out;
    }
};

// After every step of what a user does while reconciling (ticks, edits, new and deleted rows,
// rows moved in and out of the account or past the statement's day, a rename, a reconciled row
// unmarked, a reconciliation finished), the kept rows are those a whole reading gives, in its
// order, and the reconciled sum kept beside them is the one the file gives.
TEST_F(ReconcileRowsTest, KeptRowsAreAlwaysWhatAWholeReadingGives)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 savings = makeAccount("Savings", "savings");
    QList<qint64> rows;
    for (int day = 1; day <= 28; ++day) {
        // Every third day is a deposit and every fifth is already reconciled: day 3 gives 300
        // cents, day 5 gives -500 marked "X", day 15 gives 1500 marked "X".
        for (const qint64 account : {checking, savings})
            rows << test::addRow(*store->db(),
                {.account = account, .date = QStringLiteral("2024-04-%1").arg(day, 2, 10, QLatin1Char('0')),
                    .cents = (day % 3 == 0 ? 1 : -1) * day * 100, .cleared = day % 5 == 0 ? "X" : ""});
    }
    ReconcileRows kept;
    const QString through = "2024-04-20";
    // A fixed seed repeats the same steps on each run, so a failing step number can be reproduced.
    QRandomGenerator random(20261217);
    // Deleted ids stay in the list, so a pick may name a row that is gone; the SQL updates and
    // deletes below then change nothing.
    const auto pick = [&] { return rows.at(random.bounded(int(rows.size()))); };
    for (int step = 0; step < 300; ++step) {
        // Ticking gets two of the nine values, and the default branch is the ninth.
        switch (random.bounded(9)) {
        case 0:
        case 1:
            setCleared(*store, {pick()}, random.bounded(2) == 0);
            break;
        case 2:
            store->db()->run("UPDATE transactions SET date = ? WHERE id = ?",
                {QStringLiteral("2024-04-%1").arg(1 + random.bounded(28), 2, 10, QLatin1Char('0')), pick()});
            break;
        case 3:
            store->db()->run("UPDATE transactions SET account_id = ? WHERE id = ?",
                {random.bounded(2) == 0 ? checking : savings, pick()});
            break;
        case 4:
            rows << test::addRow(*store->db(), {.account = checking, .date = "2024-04-10", .cents = -step});
            break;
        case 5:
            store->db()->run("DELETE FROM transactions WHERE id = ?", {pick()});
            break;
        case 6:
            store->db()->run("UPDATE transactions SET payee = ?, amount_cents = ? WHERE id = ?",
                {QStringLiteral("Payee %1").arg(step), qint64(random.bounded(10000)) - 5000, pick()});
            break;
        case 7:
            store->db()->run("UPDATE transactions SET cleared = '' WHERE id = ?", {pick()});
            break;
        default:
            // Changes the account alone and no transaction.
            store->db()->run("UPDATE accounts SET name = ? WHERE id = ?", {QStringLiteral("Checking %1").arg(step), checking});
            break;
        }
        // Steps 49, 99 and so on up to 299 turn ticked rows into reconciled ones, as finishing a
        // reconciliation does.
        if (step % 50 == 49)
            store->db()->run("UPDATE transactions SET cleared = 'X' WHERE account_id = ? AND cleared = '*'", {checking});
        // Most steps write past the store with plain SQL, so it has to reload before the two
        // readings are compared.
        store->reload();
        const QList<Txn> whole = unreconciled(*store, checking, through);
        const QList<Txn>& read = kept.read(*store, checking, through);
        // Ids come first because a missing or misplaced row is easier to read from them than from
        // whole transactions.
        ASSERT_EQ(ids(read), ids(whole)) << "step " << step;
        ASSERT_EQ(read, whole) << "step " << step;
        ASSERT_EQ(kept.reconciledCents(), reconciledBalance(*store, checking)) << "step " << step;
    }
}

} // namespace
