/*
 * Checks which rows a category path keeps. Tests put one-cent payments into a single account and
 * pass a path to kept(), which filters them both as full transactions and as compact register rows
 * and requires the two results to agree. The last two tests call filterTransactions directly,
 * because they look at row order and at a failing split table.
 */
#include "register/CategoryFilter.h"

#include "register/RegisterQueries.h"
#include "register/RegisterRows.h"
#include "store/AppStore.h"

#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

class CategoryFilterTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since makeAccount needs the open store.
        StoreFixture::SetUp();
        account = makeAccount("Checking");
    }

    // The split count is just a number on the row here; tests that need split lines add them with
    // addSplit.
    qint64 add(const QString& category, const QString& transfer = {}, int splitCount = 0)
    {
        return test::addRow(*store->db(),
            {.account = account,
                .date = "2024-05-01",
                .cents = -1,
                .category = category,
                .transfer = transfer,
                .splitCount = splitCount});
    }

    QList<Txn> all() { return transactions(*store, RegisterQuery {.accountID = account}); }

    // Returns the ids in rising order, so a test can list them as it added them.
    QList<qint64> kept(const QStringList& path)
    {
        QList<qint64> ids;
        for (const Txn& row : filterTransactions(*store, all(), path))
            ids << row.id;
        // The register's compact rows are filtered by the same rule.
        RegisterRows rows = registerRows(*store, RegisterQuery {.accountID = account});
        filterTransactions(*store, rows, path);
        QList<qint64> compact;
        for (qsizetype i = 0; i < rows.size(); ++i)
            compact << rows.id(i);
        // Compared before the sort below, so both forms must also agree on the order of the rows.
        EXPECT_EQ(compact, ids);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    qint64 account = 0;
};

TEST_F(CategoryFilterTest, ASubtreeIsThePathAndWhatBeginsWithThePathAndAColon)
{
    const qint64 food = add("Food");
    const qint64 groceries = add("Food:Groceries");
    // This row and the next two must drop out: the first shares the letters but has no colon after
    // them, the second differs in case, and the third is a transfer.
    add("Foodstuff");
    add("food");
    add("Food", "Savings");
    EXPECT_EQ(kept({"Food"}), (QList<qint64> {food, groceries}));
    EXPECT_EQ(kept({"Food", "Groceries"}), QList<qint64> {groceries});
    // A path may come as separate steps or already joined with colons; both name the same subtree.
    EXPECT_EQ(kept({"Food:Groceries"}), QList<qint64> {groceries});
}

TEST_F(CategoryFilterTest, SplitRowsCountByTheirSplitLinesOnly)
{
    const qint64 dining = add("", {}, 2);
    test::addSplit(*store->db(), {.txn = dining, .cents = -100, .category = "Food:Dining"});
    test::addSplit(*store->db(), {.txn = dining, .cents = -200, .category = "Auto"});
    // The row's own category is Food, but its single split line is Auto:Fuel, so it is found under
    // Auto and not under Food.
    const qint64 elsewhere = add("Food", {}, 1);
    test::addSplit(*store->db(), {.txn = elsewhere, .cents = -100, .category = "Auto:Fuel"});
    EXPECT_EQ(kept({"Food"}), QList<qint64> {dining});
    EXPECT_EQ(kept({"Auto"}), (QList<qint64> {dining, elsewhere}));
}

TEST_F(CategoryFilterTest, UncategorizedKeepsUnsplitRowsWithoutCategoryOrTransfer)
{
    const qint64 bare = add(QString());
    // A category spelled like the path word does not count as missing, so this row is dropped, as
    // are the transfer and the split row after it.
    add("Uncategorized");
    add({}, "Savings");
    add({}, {}, 1);
    EXPECT_EQ(kept({"Uncategorized"}), QList<qint64> {bare});
}

TEST_F(CategoryFilterTest, AnEmptyPathKeepsEveryRowInItsOrder)
{
    add("B");
    add("A");
    const QList<Txn> rows = all();
    EXPECT_EQ(filterTransactions(*store, rows, {}), rows);
}

TEST_F(CategoryFilterTest, AFailingSplitLookUpLeavesOnlyTheQualifyingUnsplitRows)
{
    const qint64 food = add("Food");
    const qint64 split = add({}, {}, 1);
    test::addSplit(*store->db(), {.txn = split, .cents = -100, .category = "Food"});
    // Read before the table is renamed, so that just the filter's own split look-up fails.
    const QList<Txn> rows = all();
    sql("ALTER TABLE splits RENAME TO splits_gone");
    EXPECT_TRUE(transactionIDsWithSplits(*store, "Food").isEmpty());
    const QList<Txn> filtered = filterTransactions(*store, rows, {"Food"});
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(filtered.first().id, food);
    // The failed look-up drops the split row without leaving an error on the store.
    EXPECT_EQ(store->errorMessage(), std::nullopt);
}

} // namespace
