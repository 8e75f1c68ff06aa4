/*
 * Runs one query that joins the newest rows of the transactions table with their account's name
 * and builds a Txn from each row.
 */
#include "home/RecentlyEntered.h"

#include "database/Database.h"
#include "store/AppStore.h"

namespace vesmor {

QList<Txn> recentlyEntered(const AppStore& store, int limit)
{
    if (!store.db())
        return {};
    // The row reader below picks columns by position, so this list and its indexes 0 to 12 must
    // change together. The inner join leaves out a transaction without a matching account row.
    static const QString sql = QStringLiteral(
        "SELECT t.id, t.account_id, a.name, t.date, t.check_no, t.payee, t.memo, t.category, t.tag,\n"
        "       t.transfer_account, t.amount_cents, t.cleared, t.split_count\n"
        "FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
        "ORDER BY t.id DESC LIMIT ?");
    try {
        // The limit fills the query's only placeholder; SQLite takes a negative one as no limit at
        // all.
        return store.db()->query<Txn>(sql, {qint64(limit)}, [](const Database::Row& row) {
            Txn txn;
            txn.id = row.int64(0);
            txn.accountID = row.int64(1);
            txn.accountName = row.text(2);
            txn.date = row.text(3);
            txn.checkNo = row.text(4);
            txn.payee = row.text(5);
            txn.memo = row.text(6);
            txn.category = row.text(7);
            txn.tag = row.text(8);
            txn.transferAccount = row.text(9);
            txn.amountCents = row.int64(10);
            txn.cleared = row.text(11);
            txn.splitCount = int(row.int64(12));
            return txn;
        });
    } catch (const Database::Error&) {
        // Only database errors end here; any other exception passes on to the caller.
        return {};
    }
}

} // namespace vesmor
