/*
 * Checks deleting, duplicating and changing the status of stored transactions, and how the other
 * half of a transfer or the split behind a counterpart is treated along the way. Tests enter rows,
 * call one of the engine's functions with ids or rows, and read the database back. Where a write
 * is made to fail, they look at what was rolled back, what stayed and which message the store
 * holds.
 */
#include "editor/TransactionChanges.h"
#include "register/RegisterTexts.h"

#include "editor/TransactionEditing.h"
#include "support/TxnFixture.h"

using namespace vesmor;

namespace {

// Both accounts start without opening rows, so the row counts in the tests cover only what the
// test itself entered.
class TransactionChanges : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings");
    }

    // Saves a transfer from Checking to Savings; returns (Checking row, Savings row).
    std::pair<qint64, qint64> transfer(const QString& day = "2024-05-01", qint64 cents = -5000)
    {
        // A category in brackets names the account to transfer to.
        EXPECT_TRUE(saveTransaction(*store, newDraft(checking, day, cents, "Move", "[Savings]"), false));
        // Relies on the two halves being inserted one right after the other, the Checking row
        // first, so the highest id is the Savings half and the one below it is its partner.
        const qint64 last = scalar("SELECT MAX(id) FROM transactions");
        return {last - 1, last};
    }

    qint64 checking = 0;
    qint64 savings = 0;
};

TEST_F(TransactionChanges, DeletingOneHalfOfATransferDeletesBoth)
{
    const auto [first, second] = transfer();
    const qint64 other = makeTxn(checking, "2024-05-01", -100);
    // Only the Savings half is given; its partner in Checking must go too, while a row of the same
    // day stays.
    deleteTransactions(*store, {second});
    EXPECT_EQ(count("transactions"), 1);
    EXPECT_EQ(row(other).id, other);

    const auto [a, b] = transfer();
    // Both halves are given, so the second may already be gone with the first, and 999 does not
    // exist. Neither counts as an error.
    deleteTransactions(*store, {a, b, 999});
    EXPECT_FALSE(store->errorMessage());
    EXPECT_EQ(count("transactions"), 1);
    Q_UNUSED(first);
}

TEST_F(TransactionChanges, DeletingTakesSplitLinesAndAttachmentAlong)
{
    TxnDraft draft = newDraft(checking, "2024-05-01", -500);
    draft.splits = {line("A", "-2"), line("B", "-3")};
    ASSERT_TRUE(saveTransaction(*store, draft));
    const qint64 id = scalar("SELECT MAX(id) FROM transactions");
    store->db()->run(
        "INSERT INTO attachments(txn_id, name, data) VALUES (?, 'r.pdf', ?)", {id, QByteArray("pdf")});
    // The attachment was written directly to the database, so the store learns of it only by
    // reloading.
    store->reload();
    ASSERT_TRUE(store->attachedTxnIDs().contains(id));

    deleteTransactions(*store, {id});
    EXPECT_EQ(count("splits"), 0);
    EXPECT_EQ(count("attachments"), 0);
    EXPECT_FALSE(store->attachedTxnIDs().contains(id));
}

TEST_F(TransactionChanges, AFailingDeleteDeletesNothing)
{
    const auto [first, second] = transfer();
    const qint64 other = makeTxn(checking, "2024-05-02", -100);
    // Only one of the two given rows refuses to go. The transfer could be deleted by itself, so
    // finding it untouched shows that the whole deletion is one unit.
    failOn("DELETE ON transactions", QStringLiteral("OLD.id = %1").arg(other));
    const QStringList before = dump();
    const int revision = store->revision();
    deleteTransactions(*store, {first, other});
    EXPECT_EQ(store->errorMessage().value_or(""), "forced failure");
    EXPECT_EQ(dump(), before);
    // The revision stays the same too, as nothing in the file has changed.
    EXPECT_EQ(store->revision(), revision);
    Q_UNUSED(second);
}

TEST_F(TransactionChanges, PartnersAreCountedPerGivenRow)
{
    const auto [first, second] = transfer();
    const qint64 plain = makeTxn(checking, "2024-05-01", -100);
    EXPECT_EQ(counterpartCount(*store, {first, plain}), 1);
    // Each half is the partner of the other, so giving both counts 2, though no further row is
    // involved. An unknown id adds nothing.
    EXPECT_EQ(counterpartCount(*store, {first, second}), 2);
    EXPECT_EQ(counterpartCount(*store, {}), 0);
    EXPECT_EQ(counterpartCount(*store, {12345}), 0);
}

// Deleting the counterpart of a split line takes only that line out of its split: the
// confirmation says so, with the split's total before and after.
TEST_F(TransactionChanges, TheCounterpartOfASplitLineNamesItsSplitAndTheNewTotal)
{
    TxnDraft split = newDraft(checking, "2024-05-03", -37500, "Move money");
    split.splits << line({}, "-100.00", "Savings") << line("Food", "-275.00");
    ASSERT_TRUE(saveTransaction(*store, split));
    // Savings was empty before, so its first row is the counterpart of the -100.00 line.
    const qint64 counterpart = rowsOf(savings).first().id;

    const std::optional<OwningSplit> owner = owningSplit(*store, counterpart);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->account, "Checking");
    EXPECT_EQ(owner->totalBefore, -37500);
    // The total without the line: -37500 + 10000 = -27500.
    EXPECT_EQ(owner->totalAfter, -27500);
    EXPECT_FALSE(owningSplit(*store, rowsOf(checking).first().id)) << "the split itself is no line";
    EXPECT_EQ(RegisterTexts::deleteSplitLineMessage(false, owner->account, owner->totalBefore, owner->totalAfter),
        "This entry is one line of a split transaction in “Checking”. That line leaves the split, whose total "
        "changes from -$375.00 to -$275.00; the split's other lines stay. This cannot be undone.");

    deleteTransactions(*store, {counterpart});
    // The deletion must leave the very total that was announced beforehand.
    EXPECT_EQ(rowsOf(checking).first().amountCents, -27500);
}

// The day is kept where the next month has it and otherwise drops to that month's last day:
// January 31 gives February 29 in 2024 but February 28 in 2023. December runs over into the next
// year.
TEST_F(TransactionChanges, CopiesAreDatedOneMonthLaterAtMostTheMonthsLastDay)
{
    const struct {
        const char* day;
        const char* copy;
    } cases[] = {
        {"2024-01-31", "2024-02-29"},
        {"2023-01-31", "2023-02-28"},
        {"2024-03-31", "2024-04-30"},
        {"2024-03-15", "2024-04-15"},
        {"2024-12-31", "2025-01-31"},
    };
    for (const auto& c : cases) {
        const qint64 id = makeTxn(checking, c.day, -100);
        // Earlier cases leave their rows in place, so the copy is found through the returned id
        // and not by its date.
        const DuplicateResult result = duplicateTransactions(*store, {row(id)});
        ASSERT_EQ(result.ids.size(), 1);
        EXPECT_EQ(row(result.ids[0]).date, c.copy) << c.day;
    }
}

TEST_F(TransactionChanges, ACopyIsUnclearedWithoutCheckNumberOrAttachment)
{
    const qint64 id = makeTxn(checking, "2024-04-02", -4200, "Landlord", "Rent");
    // No condition is needed while this is the only row. It comes before row(id) is read below,
    // since the copy is made from the row passed in.
    sql("UPDATE transactions SET cleared = 'X', check_no = '1042', memo = 'April', tag = 'home'");
    store->db()->run(
        "INSERT INTO attachments(txn_id, name, data) VALUES (?, 'r.pdf', ?)", {id, QByteArray("x")});
    const DuplicateResult result = duplicateTransactions(*store, {row(id)});
    ASSERT_EQ(result.ids.size(), 1);
    EXPECT_EQ(result.copied, 1);
    const Txn copy = row(result.ids[0]);
    EXPECT_EQ(copy.cleared, "");
    EXPECT_EQ(copy.checkNo, "");
    EXPECT_EQ(copy.payee, "Landlord");
    EXPECT_EQ(copy.category, "Rent");
    EXPECT_EQ(copy.memo, "April");
    EXPECT_EQ(copy.tag, "home");
    EXPECT_EQ(copy.amountCents, -4200);
    // The one attachment left belongs to the original.
    EXPECT_EQ(count("attachments"), 1);
}

TEST_F(TransactionChanges, DuplicatingATransferGivesTheCopyAndItsPartnerInAscendingOrder)
{
    const qint64 plain = makeTxn(checking, "2024-04-01", -100);
    const auto [first, second] = transfer("2024-04-10");
    // The plain row has the lower id but is given last, so the order of the result does not simply
    // follow from sorted input. Two given rows make three new ones, as the transfer's partner is
    // made along with it.
    const DuplicateResult result = duplicateTransactions(*store, {row(first), row(plain)});
    EXPECT_EQ(result.copied, 2);
    ASSERT_EQ(result.ids.size(), 3);
    EXPECT_TRUE(std::is_sorted(result.ids.begin(), result.ids.end()));
    EXPECT_EQ(rowsWhere("WHERE t.date = '2024-05-10' ORDER BY t.id").size(), 2);
    Q_UNUSED(second);
}

// Both halves of one transfer selected: one new transfer, not a second one on top.
TEST_F(TransactionChanges, DuplicatingBothHalvesOfATransferMakesOneTransfer)
{
    const auto [first, second] = transfer("2024-04-10");
    // Both given rows count as copied although the second needs no copy of its own: its new row
    // came with the first.
    const DuplicateResult result = duplicateTransactions(*store, {row(second), row(first)});
    EXPECT_EQ(result.copied, 2);
    ASSERT_EQ(result.ids.size(), 2);
    const Txn a = row(result.ids[0]);
    const Txn b = row(result.ids[1]);
    EXPECT_EQ(a.accountID, savings) << "the first given half drives the copy";
    EXPECT_EQ(b.accountID, checking);
    EXPECT_EQ(a.amountCents, -b.amountCents);
    // Two original rows and two new ones.
    EXPECT_EQ(count("transactions"), 4);
}

// A copy that fails leaves the others, and the result says how many really were copied.
TEST_F(TransactionChanges, AFailingCopyIsReportedAndTheOthersStay)
{
    const qint64 good = makeTxn(checking, "2024-04-01", -100, "Good");
    // The failing row stands between two good ones, so the result also shows that copying goes on
    // after a failure.
    const qint64 bad = makeTxn(checking, "2024-04-02", -200, "Bad");
    const qint64 also = makeTxn(checking, "2024-04-03", -300, "Also");
    // Set only after the originals are in, as the condition would refuse the original row named
    // Bad as well. It goes by payee because the copy's id is not known beforehand.
    failOn("INSERT ON transactions", "NEW.payee = 'Bad'");
    const DuplicateResult result = duplicateTransactions(*store, {row(good), row(bad), row(also)});
    EXPECT_EQ(result.copied, 2);
    EXPECT_EQ(result.ids.size(), 2);
    EXPECT_EQ(store->errorMessage().value_or(""), "forced failure");
    // Three originals and two copies.
    EXPECT_EQ(count("transactions"), 5);
}

// Cleared is kept for each half on its own, unlike a deletion, which takes both.
TEST_F(TransactionChanges, StatusChangesLeaveThePartnerAlone)
{
    const auto [first, second] = transfer();
    const qint64 plain = makeTxn(checking, "2024-05-01", -100);
    const int revision = store->revision();
    setStatus(*store, {first, plain}, "X");
    EXPECT_EQ(row(first).cleared, "X");
    EXPECT_EQ(row(plain).cleared, "X");
    EXPECT_EQ(row(second).cleared, "");
    EXPECT_GT(store->revision(), revision);

    // From here the plain row refuses a new status. Unlike duplicating, which keeps the copies
    // that worked, a status change applies to all given rows or to none.
    failOn("UPDATE OF cleared ON transactions", QStringLiteral("OLD.id = %1").arg(plain));
    setStatus(*store, {first, plain}, "*");
    EXPECT_EQ(store->errorMessage().value_or(""), "forced failure");
    EXPECT_EQ(row(first).cleared, "X") << "rolled back with the failing row";
}

TEST_F(TransactionChanges, WithoutAFileNothingHappens)
{
    const qint64 id = makeTxn(checking, "2024-05-01", -100);
    // Read while there is still a database, because duplicating takes the row itself and not an
    // id.
    const Txn stored = row(id);
    store->setDatabase(nullptr);
    deleteTransactions(*store, {id});
    setStatus(*store, {id}, "X");
    EXPECT_EQ(counterpartCount(*store, {id}), 0);
    EXPECT_TRUE(duplicateTransactions(*store, {stored}).ids.isEmpty());
    // Having no file open is an ordinary state, so the calls do nothing and leave no message
    // behind.
    EXPECT_FALSE(store->errorMessage());
}

} // namespace
