#include "editor/TransactionLookups.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include <limits>

namespace vesmor {

QHash<qint64, qint64> runningBalances(AppStore& store, qint64 accountID)
{
    Database* db = store.db();
    if (!db)
        return {};
    // The running sum is taken here rather than by a window function: SQLite would first copy
    // every row into a temporary table to sort it, while the (account_id, date) index already
    // yields the rows in order.
    QHash<qint64, qint64> balances;
    try {
        Database::Statement statement = db->prepare(
            "SELECT id, amount_cents FROM transactions WHERE account_id = ? ORDER BY date, id");
        statement.bind({accountID});
        qint64 running = 0;
        while (statement.step()) {
            // A sum that overflows: no balances rather than wrong ones.
            if (__builtin_add_overflow(running, statement.int64(1), &running))
                return {};
            balances.insert(statement.int64(0), running);
        }
    } catch (const Database::Error&) {
        return {};
    }
    return balances;
}

QStringList categorySuggestions(const AppStore& store)
{
    QStringList suggestions = store.categoryNames();
    suggestions.reserve(suggestions.size() + store.accounts().size());
    for (const Account& account : store.accounts())
        suggestions << u'[' + account.name + u']';
    return suggestions;
}

QString steppedCheckNumber(AppStore& store, qint64 accountID, bool up)
{
    const QString fallback = QStringLiteral("0001");
    Database* db = store.db();
    if (!db)
        return fallback;
    QString highest;
    try {
        highest
            = db->query<QString>("SELECT check_no FROM transactions\n"
                                 "WHERE account_id = ? AND check_no <> '' AND check_no NOT GLOB '*[^0-9]*'\n"
                                 "ORDER BY CAST(check_no AS INTEGER) DESC LIMIT 1",
                    {accountID}, [](const Database::Row& row) { return row.text(0); })
                  .value(0);
    } catch (const Database::Error&) {
        return fallback;
    }
    bool fits = false;
    const qint64 value = highest.toLongLong(&fits);
    if (highest.isEmpty() || !fits)
        return fallback;
    qint64 next = value;
    if (up && value < std::numeric_limits<qint64>::max())
        next = value + 1;
    else if (!up)
        next = std::max<qint64>(value - 1, 1);
    return QString::number(next).rightJustified(highest.size(), u'0');
}

} // namespace vesmor
