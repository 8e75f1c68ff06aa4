/*
 * Checks how a stored row or a bare account id becomes a draft for editing, how split lines are
 * read, and how category text is taken apart into a category or a transfer. The stored-row tests
 * change the row by SQL and pass what row(id) gives to draftFor, which looks the transaction up in
 * the file again and falls back on the row it was given. The updates have no WHERE clause, so they
 * rely on the test having a single transaction.
 */
#include "editor/TxnDraft.h"

#include "support/TxnFixture.h"

using namespace vesmor;

namespace {

class TxnDraftTest : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
    }
    qint64 checking = 0;
};

TEST_F(TxnDraftTest, AStoredRowBecomesADraftWithoutAttachmentChanges)
{
    const qint64 id = makeTxn(checking, "2024-03-07", -1234, "Grocer", "Food");
    sql("UPDATE transactions SET check_no = '12', memo = 'm', tag = 't', cleared = 'X'");
    const TxnDraft draft = draftFor(*store, row(id));
    EXPECT_EQ(draft.id, id);
    EXPECT_EQ(draft.accountID, checking);
    // The stored day has no time, so the draft takes the start of that day.
    EXPECT_EQ(draft.date, QDate(2024, 3, 7).startOfDay());
    EXPECT_EQ(draft.checkNo, "12");
    EXPECT_EQ(draft.payee, "Grocer");
    EXPECT_EQ(draft.memo, "m");
    EXPECT_EQ(draft.category, "Food");
    EXPECT_EQ(draft.tag, "t");
    EXPECT_EQ(draft.amountCents, -1234);
    EXPECT_EQ(draft.cleared, "X");
    EXPECT_TRUE(draft.splits.isEmpty());
    EXPECT_FALSE(draft.attachment);
    EXPECT_FALSE(draft.removeAttachment);
    EXPECT_FALSE(draft.attachmentFromSchedule);
}

// A list's row can be a moment behind the file (a tick still landing, another window's change);
// saved back, a draft of it would undo that change.
TEST_F(TxnDraftTest, ARowShownBeforeAChangeGivesTheDraftOfWhatTheFileHolds)
{
    const qint64 id = makeTxn(checking, "2024-03-07", -1234, "Grocer", "Food");
    // This copy is taken before the update and still holds Grocer and -1234, so the new values
    // below can come from the file alone.
    const Txn shown = row(id);
    sql("UPDATE transactions SET cleared = '*', payee = 'Baker', amount_cents = -99");
    const TxnDraft draft = draftFor(*store, shown);
    EXPECT_EQ(draft.cleared, "*");
    EXPECT_EQ(draft.payee, "Baker");
    EXPECT_EQ(draft.amountCents, -99);

    sql("DELETE FROM transactions");
    EXPECT_EQ(draftFor(*store, shown).payee, "Grocer") << "a row gone from the file keeps what was shown";
}

TEST_F(TxnDraftTest, ATransferShowsItsAccountInBracketsWhateverTheCategorySays)
{
    const qint64 id = makeTxn(checking, "2024-03-07", -100, "", "Leftover");
    sql("UPDATE transactions SET transfer_account = 'Savings'");
    // The transfer account wins over the leftover category. The brackets are the form
    // splitCategoryText turns back into a transfer.
    EXPECT_EQ(draftFor(*store, row(id)).category, "[Savings]");
}

TEST_F(TxnDraftTest, ADayTextThatIsNoDateGivesNow)
{
    Txn row;
    // The first text has the shape of a date but names a day that February lacks; the second has
    // no such shape. Both take the same way out.
    row.date = "2024-02-30";
    EXPECT_EQ(draftFor(*store, row).date, DateUtil::now());
    row.date = "yesterday";
    EXPECT_EQ(draftFor(*store, row).date, DateUtil::now());
}

TEST_F(TxnDraftTest, SplitLinesAreReadOnlyForSplitRowsAndShownWithoutGrouping)
{
    // The total matches the two lines inserted next: 1234567 - 5 = 1234562.
    const qint64 id = makeTxn(checking, "2024-03-07", 1234562);
    sql(QStringLiteral(
        "INSERT INTO splits(txn_id, category, tag, transfer_account, memo, amount_cents) VALUES "
        "(%1, 'A', 'x', '', 'one', 1234567), (%1, '', '', 'Savings', '', -5)")
            .arg(id));
    EXPECT_TRUE(draftFor(*store, row(id)).splits.isEmpty()) << "split count 0: not a split transaction";

    // The same two rows are in the table as before; the count on the transaction alone decides
    // whether the draft reads them.
    sql("UPDATE transactions SET split_count = 2");
    const TxnDraft first = draftFor(*store, row(id));
    ASSERT_EQ(first.splits.size(), 2);
    // 1234567 cents become 12345.67 with no separator for thousands, and -5 cents keep the sign
    // and the leading zeros as -0.05.
    EXPECT_EQ(first.splits[0].amountText, "12345.67");
    EXPECT_EQ(first.splits[0].category, "A");
    EXPECT_EQ(first.splits[0].tag, "x");
    EXPECT_EQ(first.splits[0].memo, "one");
    EXPECT_EQ(first.splits[1].amountText, "-0.05");
    EXPECT_EQ(first.splits[1].transfer, "Savings");
    EXPECT_FALSE(first.splits[0].isAuto);

    const TxnDraft second = draftFor(*store, row(id));
    // The line ids take part in the comparison, so two drafts of an unchanged row never have equal
    // splits. Compare the other fields one by one where only the content matters.
    EXPECT_NE(first.splits, second.splits) << "every reading makes new line ids";
    EXPECT_NE(first.splits[0].id, second.splits[0].id);

    const QList<SplitLine> lines = splitLines(*store, id);
    ASSERT_EQ(lines.size(), 2);
    // The line's own id is put into the expected value, so this checks the remaining fields; the
    // order of the ids is checked next.
    EXPECT_EQ(lines[1], (SplitLine {lines[1].id, "", "", "Savings", "", -5}));
    EXPECT_LT(lines[0].id, lines[1].id);
    EXPECT_TRUE(splitLines(*store, id + 1).isEmpty());
}

TEST_F(TxnDraftTest, WithoutAFileThereAreNoLines)
{
    const qint64 id = makeTxn(checking, "2024-03-07", 100);
    sql(QStringLiteral("INSERT INTO splits(txn_id, amount_cents) VALUES (%1, 100);"
                       "UPDATE transactions SET split_count = 1")
            .arg(id));
    // The row has to be read while the file is still attached. Its split count of 1 makes the
    // draft ask for lines, and finding no database must give an empty list.
    const Txn stored = row(id);
    store->setDatabase(nullptr);
    EXPECT_TRUE(draftFor(*store, stored).splits.isEmpty());
    EXPECT_TRUE(splitLines(*store, id).isEmpty());
}

TEST_F(TxnDraftTest, ABlankDraftIsANewUnclearedTransactionDatedNow)
{
    const TxnDraft draft = blankDraft(checking);
    EXPECT_FALSE(draft.id);
    EXPECT_EQ(draft.accountID, checking);
    EXPECT_EQ(draft.date, DateUtil::now());
    EXPECT_EQ(draft.amountCents, 0);
    EXPECT_TRUE(draft.payee.isEmpty() && draft.category.isEmpty() && draft.cleared.isEmpty());
    EXPECT_TRUE(draft.splits.isEmpty());
}

TEST(CategoryTextTest, BracketsMakeATransfer)
{
    // Spaces and tabs around the text are dropped, but blanks inside the brackets belong to the
    // name. Both brackets are needed for a transfer, and empty ones give neither a category nor an
    // account. A line feed is not trimmed, so the last text does not begin with a bracket and
    // stays a category.
    const struct {
        QString text;
        CategoryText expected;
    } cases[] = {
        {" \t[Savings] ", {"", "Savings"}},
        {"[ Savings ]", {"", " Savings "}},
        {"[]", {"", ""}},
        {"[Savings", {"[Savings", ""}},
        {"Savings]", {"Savings]", ""}},
        {"[", {"[", ""}},
        {" Food:Dining ", {"Food:Dining", ""}},
        {"", {"", ""}},
        {"\n[X]\n", {"\n[X]\n", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCategoryText(c.text), c.expected) << c.text.toStdString();
}

} // namespace
