/*
 * Covers moving register rows to another account by drag and drop: the JSON payload that carries
 * the ids, the count of what can move, the move itself and the prompts around it. dropTransactions
 * refuses, asks or moves; moveTransactions moves without asking and leaves its outcome in the
 * store's status or error message. The fixture tests use accounts A, B and C, and later steps in a
 * test rely on where earlier moves left the rows.
 */
#include "register/TransactionDrag.h"

#include "editor/TransactionEditing.h"
#include "support/TxnFixture.h"

using namespace vesmor;

namespace {

TEST(TxnDragPayloadTest, IsAJsonObjectWithOnlyTheIds)
{
    const TxnDragPayload payload {{12, 15, 40}};
    EXPECT_EQ(payload.encode(), QByteArray(R"({"ids":[12,15,40]})"));
    EXPECT_EQ(TxnDragPayload::decode(payload.encode()), payload);
    // Extra keys and whitespace are accepted, and an empty list is a valid payload.
    EXPECT_EQ(TxnDragPayload::decode(R"( {"ids": [], "other": 1} )"), TxnDragPayload {});
    // The largest signed 64-bit value must survive exactly; a decoder that went through double
    // would round it.
    EXPECT_EQ(TxnDragPayload::decode(R"({"ids":[9223372036854775807,-4]})"),
        (TxnDragPayload {{9223372036854775807LL, -4}}));
}

TEST(TxnDragPayloadTest, AnythingMalformedIsRefused)
{
    // One bad element refuses the whole payload, even next to a valid id. The case of the key
    // counts, and numbers have to be whole and fit 64 bits.
    const char* const bad[] = {
        "",
        "[]",
        "{}",
        "null",
        R"({"IDS":[1]})",
        R"({"ids":null})",
        R"({"ids":"12"})",
        R"({"ids":{"0":12}})",
        R"({"ids":[1,"2"]})",
        R"({"ids":[1,true]})",
        R"({"ids":[1,null]})",
        R"({"ids":[1,[2]]})",
        R"({"ids":[1.5]})",
        R"({"ids":[1e30]})",
        R"({"ids":[99999999999999999999]})",
        R"({"ids":[1,2)",
        R"({"ids":[1]} trailing)",
    };
    for (const char* text : bad)
        EXPECT_FALSE(TxnDragPayload::decode(text)) << text;
}

class TransactionDrag : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        a = makeAccount("A");
        b = makeAccount("B");
        c = makeAccount("C");
    }
    qint64 a = 0;
    qint64 b = 0;
    qint64 c = 0;

    // A transfer from A to B; returns the A row.
    qint64 transferAtoB()
    {
        // The bracketed category "[B]" makes the draft a transfer; saving it also creates the
        // partner row in B.
        EXPECT_TRUE(saveTransaction(*store, newDraft(a, "2024-05-01", -700, "Move", "[B]"), false));
        // The new row is looked up as the highest id in A; the account filter keeps out the
        // partner row in B.
        return scalar("SELECT MAX(id) FROM transactions WHERE account_id = " + QString::number(a));
    }
};

TEST_F(TransactionDrag, TheSummaryCountsMovableReconciledAndSkippedRows)
{
    const qint64 plain = makeTxn(a, "2024-05-01", -100);
    const qint64 reconciled = makeTxn(a, "2024-05-01", -200);
    sql(QStringLiteral("UPDATE transactions SET cleared = 'X' WHERE id = %1").arg(reconciled));
    const qint64 already = makeTxn(c, "2024-05-01", -300);
    const qint64 toB = transferAtoB();
    // The counts are movable rows, reconciled ones among them, and skipped transfers. The first
    // two and toB can move to C; the row already there and the ids -4, 0 and 9999 count nowhere.
    EXPECT_EQ(moveInfo(*store, {plain, reconciled, already, toB, -4, 0, 9999}, c), (MoveInfo {3, 1, 0}));
    // toB cannot go into B, where its partner is: the transfer would join B to itself.
    EXPECT_EQ(moveInfo(*store, {plain, toB}, b), (MoveInfo {1, 0, 1}));
}

TEST_F(TransactionDrag, MovingATransferRepointsItsPartner)
{
    const qint64 row = transferAtoB();
    moveTransactions(*store, {row}, c);
    // The explicit this is needed because the local variable hides the fixture's method of the
    // same name.
    EXPECT_EQ(this->row(row).accountID, c);
    EXPECT_EQ(this->row(row).transferAccount, "B");
    const QList<Txn> partner = rowsOf(b);
    ASSERT_EQ(partner.size(), 1);
    EXPECT_EQ(partner[0].transferAccount, "C");
    EXPECT_EQ(store->statusMessage(), "Moved 1 transaction to C.");
}

TEST_F(TransactionDrag, MessagesCountMovedAndSkippedRows)
{
    const qint64 row = transferAtoB();
    const qint64 one = makeTxn(a, "2024-05-01", -1);
    const qint64 two = makeTxn(a, "2024-05-01", -2);
    sql(QStringLiteral("UPDATE transactions SET cleared = 'X' WHERE id = %1").arg(two));
    const qint64 inB = makeTxn(b, "2024-05-01", -3);
    // Only the transfer to B counts as skipped; inB is already there and -1 is no stored row, so
    // the message mentions neither.
    moveTransactions(*store, {row, one, two, inB, -1}, b);
    EXPECT_EQ(this->row(row).accountID, a) << "a transfer to B stays out of B";
    EXPECT_EQ(this->row(two).cleared, "X");
    EXPECT_EQ(
        store->statusMessage(), "Moved 2 transactions to B. 1 skipped because they are transfers to B.");

    moveTransactions(*store, {one, two, inB}, c);
    EXPECT_EQ(store->statusMessage(), "Moved 3 transactions to C.");
}

TEST_F(TransactionDrag, AMissingTargetMovesNothingAndSaysNothing)
{
    const qint64 row = makeTxn(a, "2024-05-01", -1);
    // Read after the row is made, so that an unchanged value speaks for the move alone.
    const int revision = store->revision();
    moveTransactions(*store, {row}, 777);
    EXPECT_EQ(this->row(row).accountID, a);
    EXPECT_EQ(store->statusMessage(), "");
    EXPECT_EQ(store->revision(), revision);
}

TEST_F(TransactionDrag, AFailurePartWayMovesNothingAndReportsOnlyTheError)
{
    const qint64 row = transferAtoB();
    const qint64 second = makeTxn(a, "2024-05-01", -1);
    // The forced failure hits just the second row, so anything already done for the transfer
    // listed before it has to be undone, partner included.
    failOn("UPDATE OF account_id ON transactions", QStringLiteral("OLD.id = %1").arg(second));
    const QStringList before = dump();
    moveTransactions(*store, {row, second}, c);
    EXPECT_EQ(store->errorMessage().value_or(""), "forced failure");
    EXPECT_EQ(store->statusMessage(), "");
    EXPECT_EQ(dump(), before);
}

TEST_F(TransactionDrag, ADropWithNothingMovableIsRefusedWithANotice)
{
    const qint64 inC = makeTxn(c, "2024-05-01", -1);
    // False refuses the drop; the notice then depends on why nothing can move.
    EXPECT_FALSE(dropTransactions(*store, {inC}, c));
    const qint64 toB = transferAtoB();
    EXPECT_FALSE(dropTransactions(*store, {toB}, b));
    ASSERT_EQ(prompts.askedAlerts.size(), 2);
    EXPECT_EQ(prompts.askedAlerts[0].message, "Can't Move");
    EXPECT_EQ(prompts.askedAlerts[0].informativeText, "Nothing to move: the transactions are already in “C”.");
    EXPECT_EQ(prompts.askedAlerts[1].message, "Can't Move");
    EXPECT_EQ(
        prompts.askedAlerts[1].informativeText, "Those are transfers to “B”, so they can't be moved into it.");
    EXPECT_EQ(row(toB).accountID, a);
}

TEST_F(TransactionDrag, ADropMovesAtOnceUnlessReconciledRowsAreAmongIt)
{
    const qint64 plain = makeTxn(a, "2024-05-01", -1);
    EXPECT_TRUE(dropTransactions(*store, {plain}, c));
    EXPECT_TRUE(prompts.askedAlerts.isEmpty());
    EXPECT_EQ(row(plain).accountID, c);

    const qint64 reconciled = makeTxn(a, "2024-05-01", -2);
    sql(QStringLiteral("UPDATE transactions SET cleared = 'X' WHERE id = %1").arg(reconciled));
    const qint64 other = makeTxn(a, "2024-05-01", -3);
    // The answer is queued before the drop that asks for it, and is an index into the buttons: 0
    // is Move, 1 is Cancel.
    prompts.answerAlert(1); // Cancel
    // Still true after Cancel: the drop itself was accepted, though the rows stay where they are.
    EXPECT_TRUE(dropTransactions(*store, {reconciled, other}, b));
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts[0].message, "Move 2 transactions to “B”?");
    EXPECT_EQ(prompts.askedAlerts[0].informativeText,
        "1 of these is reconciled. Moving it takes it out of the old account's statement balance.");
    EXPECT_EQ(prompts.askedAlerts[0].buttons, (QStringList {"Move", "Cancel"}));
    EXPECT_EQ(row(reconciled).accountID, a);

    prompts.answerAlert(0); // Move
    EXPECT_TRUE(dropTransactions(*store, {reconciled}, b));
    EXPECT_EQ(prompts.askedAlerts[1].message, "Move this transaction to “B”?");
    EXPECT_EQ(row(reconciled).accountID, b);
    EXPECT_EQ(row(reconciled).cleared, "X");
}

TEST(PendingMoveTest, TheMessageAgreesWithTheCount)
{
    const Account target {5, "B"};
    const PendingMove pending = pendingMove({1, 2, 3}, target, 3);
    EXPECT_EQ(pending.message,
        "3 of these are reconciled. Moving them takes them out of the old account's "
        "statement balance.");
    EXPECT_EQ(pending.ids, (QList<qint64> {1, 2, 3}));
    EXPECT_EQ(pending.account, target);
    // Two pending moves to the same account carry different ids.
    EXPECT_NE(pending.id, pendingMove({1}, target, 1).id);
}

} // namespace
