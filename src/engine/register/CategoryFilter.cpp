/*
 * Narrows a register to the category a drill path names. The constructor turns the path into one
 * of three kinds and, for a subtree, fetches the ids of matching split transactions once, so that
 * passes needs no query per row. Both filterTransactions overloads build such a filter and return
 * early when it keeps everything; one copies rows, the other prunes them in place.
 */
#include "register/CategoryFilter.h"

#include "database/Database.h"
#include "register/RegisterRows.h"
#include "store/AppStore.h"

namespace vesmor {

CategoryPathFilter::CategoryPathFilter(const AppStore& store, const QStringList& categoryPath)
{
    if (categoryPath.isEmpty())
        return;
    // Only the one-element path is special; with more levels, "Uncategorized" is matched like any
    // other name.
    if (categoryPath.size() == 1 && categoryPath.first() == QStringLiteral("Uncategorized")) {
        kind_ = Kind::uncategorized;
        return;
    }
    kind_ = Kind::subtree;
    path_ = categoryPath.join(QLatin1Char(':'));
    // The closing colon keeps siblings apart: the prefix "Food:" takes "Food:Dining" but not
    // "Foods".
    prefix_ = path_ + QLatin1Char(':');
    splitIDs_ = transactionIDsWithSplits(store, path_);
}

bool CategoryPathFilter::passes(
    qint64 id, int splitCount, const QString& transferAccount, const QString& category) const
{
    switch (kind_) {
    case Kind::everything:
        return true;
    case Kind::uncategorized:
        return splitCount == 0 && transferAccount.isEmpty() && category.isEmpty();
    case Kind::subtree:
        // A split row is judged by its lines alone; its own category and transfer are not looked
        // at.
        if (splitCount >= 1)
            return splitIDs_.contains(id);
        return transferAccount.isEmpty() && (category == path_ || category.startsWith(prefix_));
    }
    return true;
}

QList<Txn> filterTransactions(const AppStore& store, const QList<Txn>& rows, const QStringList& categoryPath)
{
    const CategoryPathFilter filter(store, categoryPath);
    if (filter.keepsEverything())
        return rows;
    QList<Txn> kept;
    for (const Txn& row : rows) {
        if (filter.passes(row.id, row.splitCount, row.transferAccount, row.category))
            kept.append(row);
    }
    return kept;
}

void filterTransactions(const AppStore& store, RegisterRows& rows, const QStringList& categoryPath)
{
    using Text = RegisterRows::Text;
    const CategoryPathFilter filter(store, categoryPath);
    if (filter.keepsEverything())
        return;
    rows.retain([&](qsizetype row) {
        return filter.passes(rows.id(row), rows.splitCount(row), rows.text(row, Text::transferAccount),
            rows.text(row, Text::category));
    });
}

QSet<qint64> transactionIDsWithSplits(const AppStore& store, const QString& category)
{
    Database* db = store.db();
    if (!db)
        return {};
    QSet<qint64> ids;
    try {
        // The same test as in passes, put in SQL: equal to the category, or starting with it and a
        // colon. Comparing a substring instead of using LIKE keeps case significant and treats %
        // and _ in a name as ordinary characters.
        Database::Statement select
            = db->prepare(QStringLiteral("SELECT DISTINCT txn_id FROM splits\n"
                                         "WHERE category = ?1 OR substr(category, 1, length(?2)) = ?2"));
        select.bind({category, category + QLatin1Char(':')});
        while (select.step())
            ids.insert(select.int64(0));
    } catch (const UserError&) {
        // The chart's drill-down only narrows the list: without the split lines, split rows drop out.
        return {};
    }
    return ids;
}

} // namespace vesmor
