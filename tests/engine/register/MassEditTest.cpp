/*
 * Applies one set of changes to several stored transactions and checks what each row holds
 * afterwards. A test adds rows straight to the database, reads them back with stored(), passes
 * them to applyMassEdit and compares the returned pair of counts: rows saved, then rows skipped
 * because the transfer would lead to their own account. Rows that fail to save appear in neither
 * count. Fields left out of a MassEdit are unset, which differs from setting them to an empty
 * text.
 */
#include "register/MassEdit.h"

#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include "support/LedgerRows.h"
#include "support/TxnFixture.h"

using namespace vesmor;

namespace {

class MassEditTest : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings");
    }

    qint64 add(const test::LedgerRow& row) { return test::addRow(*store->db(), row); }

    // Keeps the order of the ids. The result of the look-up is dereferenced unchecked, so every id
    // must belong to a stored transaction.
    QList<Txn> stored(const QList<qint64>& ids)
    {
        QList<Txn> rows;
        for (qint64 id : ids)
            rows << *transaction(*store, id);
        return rows;
    }

    qint64 checking = 0;
    qint64 savings = 0;
};

TEST_F(MassEditTest, OnlyTheFieldsSetAreChangedAndEverySavedRowCounts)
{
    const qint64 a = add({.account = checking,
        .date = "2024-05-01",
        .cents = -100,
        .payee = "A",
        .memo = "m",
        .category = "Food",
        .tag = "t",
        .check = "7"});
    const qint64 b = add({.account = checking, .date = "2024-05-02", .cents = -200, .payee = "B"});
    const int revision = store->revision();
    // Just the payee is set, so memo, category and check number of the first row have to survive.
    const MassEditResult result = applyMassEdit(*store, stored({a, b}), MassEdit {.payee = "Shop"});
    EXPECT_EQ(result, (MassEditResult {2, 0}));
    EXPECT_EQ(row(a).payee, "Shop");
    EXPECT_EQ(row(a).memo, "m");
    EXPECT_EQ(row(a).category, "Food");
    EXPECT_EQ(row(a).checkNo, "7");
    EXPECT_EQ(row(b).payee, "Shop");
    EXPECT_GT(store->revision(), revision);
}

TEST_F(MassEditTest, TagsAreAddedWithoutRepeatsOrReplaced)
{
    struct Case {
        const char* existing;
        const char* tag;
        bool add;
        const char* expected;
    };
    // Tags are compared without regard to case and the spelling already stored wins: adding
    // "travel" to "Food, Travel" changes nothing. When replacing, an empty text removes the tags,
    // so "Food" becomes "".
    const Case cases[] = {
        {"Food, Travel", "travel", true, "Food, Travel"},
        {"Food, Travel", "Work", true, "Food, Travel, Work"},
        {"Food, Travel", "Work", false, "Work"},
        {"", "Work", true, "Work"},
        {"", "Work", false, "Work"},
        // Adding an empty tag text changes nothing.
        {"Food", "", true, "Food"},
        {"Food", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 + %2").arg(c.existing, c.tag).toStdString());
        const qint64 id = add({.account = checking, .date = "2024-05-01", .cents = -1, .tag = c.existing});
        // The tag is always set here, even when empty; addTags decides between appending and
        // replacing.
        applyMassEdit(*store, stored({id}), MassEdit {.tag = QString(c.tag), .addTags = c.add});
        EXPECT_EQ(row(id).tag, c.expected);
    }
}

TEST_F(MassEditTest, TransfersToTheOwnAccountAreSkippedWithAllTheirChanges)
{
    const qint64 one = add({.account = checking, .date = "2024-05-01", .cents = -100, .payee = "x"});
    const qint64 two = add({.account = checking, .date = "2024-05-02", .cents = -200, .payee = "x"});
    const qint64 three = add({.account = savings, .date = "2024-05-03", .cents = -300, .payee = "x"});
    // The first two rows lie in Checking themselves and are skipped whole, so they keep payee "x"
    // too. Only the Savings row is saved, which gives the counts 1 and 2.
    const MassEditResult result
        = applyMassEdit(*store, stored({one, two, three}), MassEdit {.payee = "y", .transfer = "Checking"});
    EXPECT_EQ(result, (MassEditResult {1, 2}));
    EXPECT_EQ(row(one).payee, "x");
    EXPECT_EQ(row(two).transferAccount, "");
    EXPECT_EQ(row(three).transferAccount, "Checking");
    // Checking then holds three rows: the two that were skipped and the partner of this transfer.
    EXPECT_EQ(row(three).payee, "y");
    // The saved transfer has its partner in the other account.
    EXPECT_EQ(rowsOf(checking).size(), 3);
}

TEST_F(MassEditTest, NoTransferRemovesATransferAndLeavesOrdinaryRowsAlone)
{
    const qint64 transfer
        = add({.account = checking, .date = "2024-05-01", .cents = -100, .transfer = "Savings"});
    const qint64 plain = add({.account = checking, .date = "2024-05-01", .cents = -100, .category = "Food"});
    // A null text in the transfer field is still a set field and means "no transfer". Leaving the
    // field out would keep the transfer. The plain row was no transfer, so its category must not
    // be cleared along the way.
    applyMassEdit(*store, stored({transfer, plain}), MassEdit {.transfer = QString()});
    EXPECT_EQ(row(transfer).transferAccount, "");
    EXPECT_EQ(row(transfer).category, "");
    EXPECT_EQ(row(plain).category, "Food");
}

TEST_F(MassEditTest, ANonEmptyTransferWinsOverACategory)
{
    const qint64 id = add({.account = checking, .date = "2024-05-01", .cents = -100, .category = "Food"});
    // With both fields set, the row becomes a transfer and loses its old category instead of
    // taking the new one.
    applyMassEdit(*store, stored({id}), MassEdit {.category = "Auto", .transfer = "Savings"});
    EXPECT_EQ(row(id).transferAccount, "Savings");
    EXPECT_EQ(row(id).category, "");
    // A category on its own works the other way round: it turns the transfer back into an ordinary
    // row.
    applyMassEdit(*store, stored({id}), MassEdit {.category = "Auto"});
    EXPECT_EQ(row(id).category, "Auto");
    EXPECT_EQ(row(id).transferAccount, "");
}

TEST_F(MassEditTest, SplitTransactionsKeepTheirCategoryAndLines)
{
    const qint64 split = add({.account = checking, .date = "2024-05-01", .cents = -300, .splitCount = 2});
    test::addSplit(*store->db(), {.txn = split, .cents = -100, .category = "Food"});
    test::addSplit(*store->db(), {.txn = split, .cents = -200, .category = "Auto"});
    // The category is ignored for a split row, yet the row still counts as saved because payee and
    // memo are applied.
    const MassEditResult result
        = applyMassEdit(*store, stored({split}), MassEdit {.payee = "P", .category = "Home", .memo = "note"});
    EXPECT_EQ(result, (MassEditResult {1, 0}));
    EXPECT_EQ(row(split).payee, "P");
    EXPECT_EQ(row(split).memo, "note");
    EXPECT_EQ(row(split).splitCount, 2);
    EXPECT_EQ(count("splits"), 2);
}

TEST_F(MassEditTest, UnreadableSplitLinesLeaveTheTransactionAsItWas)
{
    const qint64 split
        = add({.account = checking, .date = "2024-05-01", .cents = -300, .payee = "Old", .splitCount = 2});
    test::addSplit(*store->db(), {.txn = split, .cents = -300, .category = "Food"});
    // Must be read while the split table still has its name, so that the failure falls into the
    // edit itself.
    const QList<Txn> rows = stored({split});
    sql("ALTER TABLE splits RENAME TO splits_away");
    // The edit touches nothing but the payee, and still the row is not saved when its split lines
    // cannot be read.
    const MassEditResult result = applyMassEdit(*store, rows, MassEdit {.payee = "New"});
    // A row that failed is not a skipped one, so both counts stay at zero and the store's error
    // tells of the failure.
    EXPECT_EQ(result, (MassEditResult {0, 0}));
    EXPECT_TRUE(store->errorMessage().has_value());
    EXPECT_EQ(row(split).payee, "Old");
}

TEST_F(MassEditTest, OccurrencesAndAFailedSaveAreNotCounted)
{
    const qint64 a = add({.account = checking, .date = "2024-05-01", .cents = -100, .payee = "A"});
    const qint64 b = add({.account = checking, .date = "2024-05-02", .cents = -100, .payee = "B"});
    // A copy of a stored row under a negative id stands for an occurrence, which has no row of its
    // own to update.
    Txn occurrence = *transaction(*store, a);
    occurrence.id = -5;
    // Makes the update fail for the second row alone; the first one must be saved all the same.
    failOn("UPDATE ON transactions", QStringLiteral("NEW.id = %1").arg(b));
    const MassEditResult result = applyMassEdit(*store, {occurrence, row(a), row(b)}, MassEdit {.memo = "m"});
    EXPECT_EQ(result, (MassEditResult {1, 0}));
    EXPECT_EQ(row(a).memo, "m");
    EXPECT_EQ(row(b).memo, "");
    EXPECT_TRUE(store->errorMessage().has_value());
}

} // namespace
