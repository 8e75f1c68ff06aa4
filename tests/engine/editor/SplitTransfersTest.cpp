/*
 * Exercises transfers made from split lines: a line that names another account gets a row of its
 * own there, its counterpart, and the two must stay in step. The tests save, edit, delete,
 * duplicate and move transactions through the engine's free functions, then read the store and the
 * database back. Many checks compare account balances, since a missing, doubled or stale
 * counterpart shifts a total even when the split itself looks right. The last two tests start from
 * rows that were not entered as drafts: some written by SQL, some brought in by an import.
 */
#include "editor/SplitTransfers.h"

#include "editor/TransactionChanges.h"
#include "editor/TransactionEditing.h"
#include "import/ImportDriver.h"
#include "register/TransactionDrag.h"

#include "support/TxnFixture.h"

#include <QFile>
#include <QSignalSpy>

using namespace vesmor;

namespace {

// Money a split line sends to another account arrives there: Checking, Savings and a credit card
// that owes, with opening balances dated before the transactions the tests enter.
class SplitTransfers : public test::TxnFixture {
protected:
    // The base fixture goes first, as the helpers and the store are inherited from it. The reload
    // follows the last opening row so that the balances read from the store include all three.
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings");
        card = makeAccount("Card", "creditCard");
        makeTxn(checking, "2024-01-01", 100000, "Opening");
        makeTxn(savings, "2024-01-01", 50000, "Opening");
        makeTxn(card, "2024-01-01", -50000, "Opening");
        store->reload();
    }

    // An id the store does not know reads as the balance of a default Account instead of ending
    // the test.
    qint64 balance(qint64 account) { return store->account(account).value_or(Account {}).balanceCents; }

    // Net worth has to equal the three balances together, so this fits only while no fourth
    // account holds money. The test that adds Cash therefore checks its balances one by one.
    void expectBalances(qint64 inChecking, qint64 inSavings, qint64 onCard)
    {
        EXPECT_EQ(balance(checking), inChecking);
        EXPECT_EQ(balance(savings), inSavings);
        EXPECT_EQ(balance(card), onCard);
        EXPECT_EQ(store->netWorthCents().value_or(-1), inChecking + inSavings + onCard);
    }

    // "Move money": 300.00 out of Checking, 200.00 of it to Savings and 100.00 to the card.
    qint64 saveMoveMoney(const QString& day = "2024-05-01")
    {
        // The total is in cents while the lines take text in whole units, and the two must agree:
        // -200 and -100 make -30000.
        TxnDraft draft = newDraft(checking, day, -30000, "Move money");
        draft.splits = {line("", "-200", "Savings"), line("", "-100", "Card")};
        EXPECT_TRUE(saveTransaction(*store, draft));
        // Counterparts have a split count of 0, so the highest id among split rows is the
        // transaction just saved, whatever order its rows were written in.
        return scalar("SELECT MAX(id) FROM transactions WHERE split_count > 0");
    }

    // The rows of an account that name another one as their transfer.
    QList<Txn> counterpartsIn(qint64 account)
    {
        // Ordered by id, so index 0 is the oldest counterpart when there are several. The split
        // row itself does not count here, as its transfers are named on its lines.
        return rowsWhere("WHERE t.account_id = ? AND t.transfer_account <> '' ORDER BY t.id", {account});
    }

    TxnDraft stored(qint64 id) { return draftFor(*store, row(id)); }

    qint64 checking = 0;
    qint64 savings = 0;
    qint64 card = 0;
};

TEST_F(SplitTransfers, MoneyMovedInSplitLinesArrivesStaysInStepAndGoesBackOnDelete)
{
    expectBalances(100000, 50000, -50000);
    const qint64 id = saveMoveMoney();
    // Checking gives 30000, Savings gains 20000 and the card owes 10000 less; net worth stays at
    // 100000.
    expectBalances(70000, 70000, -40000);
    const QList<Txn> inSavings = counterpartsIn(savings);
    ASSERT_EQ(inSavings.size(), 1);
    EXPECT_EQ(inSavings[0].date, "2024-05-01");
    EXPECT_EQ(inSavings[0].amountCents, 20000);
    EXPECT_EQ(inSavings[0].transferAccount, "Checking");
    EXPECT_EQ(inSavings[0].payee, "Move money");
    EXPECT_EQ(inSavings[0].splitCount, 0);

    // The total is changed along with the line, because the draft holds them separately: -250 and
    // -100 make -35000.
    TxnDraft edited = stored(id);
    ASSERT_EQ(edited.splits.size(), 2);
    edited.splits[0].amountText = "-250";
    edited.amountCents = -35000;
    ASSERT_TRUE(saveTransaction(*store, edited));
    expectBalances(65000, 75000, -40000);
    EXPECT_EQ(counterpartsIn(savings).value(0).id, inSavings[0].id) << "the same row follows its line";
    EXPECT_EQ(counterpartsIn(savings).size(), 1);
    EXPECT_EQ(counterpartsIn(card).size(), 1);

    // One counterpart per line that transfers, so two would go along with this split. Afterwards
    // only the three opening rows remain.
    EXPECT_EQ(counterpartCount(*store, {id}), 2);
    deleteTransactions(*store, {id});
    EXPECT_FALSE(store->errorMessage());
    expectBalances(100000, 50000, -50000);
    EXPECT_EQ(count("transactions"), 3);
}

TEST_F(SplitTransfers, ChangingTheLinesKeepsTheirCounterpartsInStep)
{
    // The expected balances are those after the edit. Checking has no field, since each case keeps
    // the total at -30000 and so leaves 70000 there.
    struct Case {
        const char* what;
        QList<SplitDraft> lines;
        QString category; // for a transaction that is no longer split
        qint64 cents;
        qint64 inSavings;
        qint64 onCard;
    };
    // Each case starts from 200.00 to Savings and 100.00 to the card. Sending both lines to the
    // card, for example, puts Savings back to 50000 and brings the card to -50000 + 20000 + 10000
    // = -20000.
    const QList<Case> cases {
        {"a line removed", {line("", "-300", "Savings")}, {}, -30000, 80000, -50000},
        {"a line sent elsewhere", {line("", "-200", "Card"), line("", "-100", "Card")}, {}, -30000, 50000,
            -20000},
        {"a line made a category", {line("Fees", "-200"), line("", "-100", "Card")}, {}, -30000, 50000,
            -40000},
        {"no longer split", {}, "Fees", -30000, 50000, -50000},
        {"a plain transfer now", {}, "[Savings]", -30000, 80000, -50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = saveMoveMoney();
        TxnDraft edited = stored(id);
        edited.splits = c.lines;
        edited.category = c.category;
        edited.amountCents = c.cents;
        ASSERT_TRUE(saveTransaction(*store, edited));
        expectBalances(70000, c.inSavings, c.onCard);
        // Deleting puts back the opening balances the next case relies on, and would also show a
        // counterpart the edit had left behind.
        deleteTransactions(*store, {id});
        expectBalances(100000, 50000, -50000);
    }
}

TEST_F(SplitTransfers, EditingACounterpartInItsOwnRegisterChangesItsLineAndTheTotal)
{
    const qint64 id = saveMoveMoney();
    const qint64 inSavings = counterpartsIn(savings)[0].id;

    // The edit works backwards here: 26000 arriving in Savings makes the line -26000, the total
    // -26000 - 10000 = -36000 and Checking 100000 - 36000 = 64000.
    TxnDraft counterpart = stored(inSavings);
    counterpart.amountCents = 26000;
    counterpart.memo = "more this time";
    ASSERT_TRUE(saveTransaction(*store, counterpart));
    expectBalances(64000, 76000, -40000);
    EXPECT_EQ(row(id).amountCents, -36000);
    EXPECT_EQ(splitLines(*store, id).value(0).amountCents, -26000);
    EXPECT_EQ(counterpartsIn(checking).size(), 0) << "no plain partner is made beside the split";
    EXPECT_EQ(row(inSavings).memo, "more this time");

    // Loaded again so that the draft starts from the amount and memo just saved; the older draft
    // would be a copy from before that.
    counterpart = stored(inSavings);
    counterpart.date = QDate(2024, 5, 3).startOfDay();
    ASSERT_TRUE(saveTransaction(*store, counterpart));
    // A split and its counterparts share one day, so a new date on one counterpart reaches the
    // split and, through it, the row on the card.
    EXPECT_EQ(row(id).date, "2024-05-03");
    EXPECT_EQ(counterpartsIn(card).value(0).date, "2024-05-03") << "the other counterpart keeps the day";
    EXPECT_EQ(findSplitCounterparts(*store->db(), id).size(), 2);

    // Saving the transaction again still finds both and makes none.
    ASSERT_TRUE(saveTransaction(*store, stored(id)));
    // Three opening rows, the split and its two counterparts.
    EXPECT_EQ(count("transactions"), 6);
    expectBalances(64000, 76000, -40000);
}

TEST_F(SplitTransfers, ACounterpartThatGoesTakesItsLineAlong)
{
    struct Case {
        const char* what;
        bool deleteIt; // else it is given a category instead of the transfer
    };
    // In both cases the -200 line leaves the split, so Checking rises from 70000 to 90000.
    // Deleting also takes the 20000 out of Savings; with a category instead, the row stays there
    // as ordinary income and Savings keeps 70000.
    for (const Case c : {Case {"deleted", true}, Case {"no longer a transfer", false}}) {
        SCOPED_TRACE(c.what);
        const qint64 id = saveMoveMoney();
        const qint64 inSavings = counterpartsIn(savings)[0].id;
        EXPECT_EQ(counterpartCount(*store, {inSavings}), 1);
        if (c.deleteIt) {
            deleteTransactions(*store, {inSavings});
            expectBalances(90000, 50000, -40000);
        } else {
            TxnDraft counterpart = stored(inSavings);
            counterpart.category = "Gifts";
            ASSERT_TRUE(saveTransaction(*store, counterpart));
            expectBalances(90000, 70000, -40000);
        }
        EXPECT_EQ(row(id).amountCents, -10000);
        EXPECT_EQ(row(id).splitCount, 1);
        ASSERT_EQ(splitLines(*store, id).size(), 1);
        EXPECT_EQ(splitLines(*store, id)[0].transferAccount, "Card");

        // With its last line gone nothing is left of the transaction.
        deleteTransactions(*store, {counterpartsIn(card)[0].id});
        // An id of 0 stands for a row that is not found.
        EXPECT_EQ(row(id).id, 0);
        // The row given the category Gifts no longer belongs to a split and outlives it, so it is
        // removed by hand before the next case. The store has to reload because the SQL went past
        // it.
        sql("DELETE FROM transactions WHERE payee <> 'Opening'");
        store->reload();
    }
}

// The plain transfer and both lines agree in day, amount and accounts, so those alone cannot tell
// their rows in Savings apart. Three times 10000 arrives there: 50000 becomes 80000.
TEST_F(SplitTransfers, AlikeLinesAndPlainTransfersEachKeepARowOfTheirOwn)
{
    ASSERT_TRUE(saveTransaction(*store, newDraft(checking, "2024-05-01", -10000, "Plain", "[Savings]")));
    TxnDraft draft = newDraft(checking, "2024-05-01", -20000, "Twice");
    draft.splits = {line("", "-100", "Savings"), line("", "-100", "Savings")};
    ASSERT_TRUE(saveTransaction(*store, draft));
    const qint64 split = scalar("SELECT id FROM transactions WHERE payee = 'Twice'");
    expectBalances(70000, 80000, -50000);

    // Different row ids show that the two lines do not both claim the same counterpart.
    QList<qint64> rows;
    for (const SplitCounterpart& found : findSplitCounterparts(*store->db(), split))
        rows << found.rowID;
    ASSERT_EQ(rows.size(), 2);
    EXPECT_NE(rows[0], rows[1]);

    // Saving unchanged lines must find their rows again; a fourth row in Savings would mean that
    // one was made anew.
    ASSERT_TRUE(saveTransaction(*store, stored(split)));
    EXPECT_EQ(counterpartsIn(savings).size(), 3);
    deleteTransactions(*store, {split});
    expectBalances(90000, 60000, -50000);
    EXPECT_EQ(counterpartsIn(savings).size(), 1) << "the plain transfer keeps its partner";
}

TEST_F(SplitTransfers, DuplicatingASplitCopiesItsCounterpartsOnce)
{
    const qint64 id = saveMoveMoney("2024-04-01");
    // Three new ids: the copied split and a counterpart for each of its two lines. The balances
    // move by the same amounts a second time.
    const DuplicateResult alone = duplicateTransactions(*store, {row(id)});
    EXPECT_EQ(alone.ids.size(), 3);
    expectBalances(40000, 90000, -30000);

    // Index 0 is the counterpart of the original split, as the copy's row has a higher id.
    const qint64 inSavings = counterpartsIn(savings)[0].id;
    // The counterpart is given before its transaction, so the result must not depend on meeting
    // the split first. Both given rows count as copied, yet only three rows are new.
    const DuplicateResult both = duplicateTransactions(*store, {row(inSavings), row(id)});
    EXPECT_EQ(both.copied, 2);
    EXPECT_EQ(both.ids.size(), 3) << "the counterpart is copied with its transaction, not beside it";
    expectBalances(10000, 110000, -20000);
}

TEST_F(SplitTransfers, MovingKeepsLinesAndCounterpartsPointingAtEachOther)
{
    const qint64 cash = makeAccount("Cash");
    const qint64 id = saveMoveMoney();
    moveTransactions(*store, {id}, cash);
    EXPECT_EQ(row(id).accountID, cash);
    // The rows on the other side name the account the split is in, so they have to follow it to
    // Cash.
    for (const Txn& counterpart : counterpartsIn(savings) + counterpartsIn(card))
        EXPECT_EQ(counterpart.transferAccount, "Cash");
    EXPECT_EQ(balance(checking), 100000);
    EXPECT_EQ(balance(cash), -30000);
    EXPECT_EQ(balance(savings), 70000);

    const qint64 inSavings = counterpartsIn(savings)[0].id;
    // Moving the other side instead renames the target on the split's line, and the pair is still
    // found.
    moveTransactions(*store, {inSavings}, checking);
    EXPECT_EQ(splitLines(*store, id).value(0).transferAccount, "Checking");
    EXPECT_EQ(findSplitCounterparts(*store->db(), id).size(), 2);

    moveTransactions(*store, {id}, card);
    EXPECT_EQ(row(id).accountID, cash) << "a line would transfer into its own account";
    // The first line now points at Checking, so that account is refused for the split just as the
    // card is.
    EXPECT_EQ(moveInfo(*store, {id}, checking).skipped, 1);
}

TEST_F(SplitTransfers, StoredSplitTransfersAreLeftAsTheyAreUntilSavedAndThenTakeAMatchingRow)
{
    // As a file written before split lines had counterparts holds them: one line whose other
    // side was entered by hand in Savings, one with none.
    sql(QStringLiteral(
        "INSERT INTO transactions(id, account_id, date, payee, amount_cents, split_count) "
        "VALUES (50, %1, '2024-05-01', 'Old', -30000, 2);"
        "INSERT INTO splits(txn_id, transfer_account, amount_cents) VALUES (50, 'Savings', -20000), "
        "(50, 'Card', -10000);"
        "INSERT INTO transactions(id, account_id, date, payee, amount_cents, transfer_account) "
        "VALUES (60, %2, '2024-05-01', 'By hand', 20000, 'Checking');")
            .arg(checking)
            .arg(savings));
    store->reload();
    // Loading must not add the missing counterpart by itself: the card still stands at -50000
    // although a line sends it 10000.
    const QStringList before = dump();
    store->reload();
    EXPECT_EQ(dump(), before) << "reading rewrites nothing";
    expectBalances(70000, 70000, -50000);

    // Saving takes row 60 as the counterpart of the Savings line, so that balance does not change,
    // and makes a row only for the card, which goes to -40000.
    TxnDraft old = stored(50);
    old.memo = "looked at";
    ASSERT_TRUE(saveTransaction(*store, old));
    expectBalances(70000, 70000, -40000);
    EXPECT_EQ(counterpartsIn(savings).size(), 1);
    EXPECT_EQ(counterpartsIn(savings)[0].id, 60);
}

TEST_F(SplitTransfers, AReplacingImportBringsBothSidesAndWritesNoCounterparts)
{
    QFile file(path("books.qif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Both sides of the transfer are in the file: the [Savings] line of the split and a row in
    // Savings naming Checking. A counterpart written on top would count the 200.00 twice.
    file.write("!Account\nNChecking\nTBank\n^\n!Type:Bank\n"
               "D1/01/24\nT1,000.00\nPOpening\n^\n"
               "D5/01/24\nT-300.00\nPMove money\nSFood\n$-100.00\nS[Savings]\n$-200.00\n^\n"
               "!Account\nNSavings\nTBank\n^\n!Type:Bank\n"
               "D5/01/24\nT200.00\nPMove money\nL[Checking]\n^\n");
    file.close();
    importFile(*store, path("books.qif"));
    // The import may still be running when the call returns. The loop tests the state before it
    // waits, so an import that is already done passes straight through.
    QSignalSpy spy(store.get(), &AppStore::isImportingChanged);
    while (store->isImporting())
        ASSERT_TRUE(spy.wait(10000)) << "the import did not finish";
    ASSERT_FALSE(store->errorMessage());

    // The import replaces the books, so the fixture's account ids no longer apply and the accounts
    // are looked up by name; 0 means there is none.
    const auto named = [&](const QString& name) {
        for (const Account& account : store->accounts()) {
            if (account.name == name)
                return account.id;
        }
        return qint64(0);
    };
    const qint64 importedChecking = named("Checking");
    const qint64 importedSavings = named("Savings");
    EXPECT_EQ(balance(importedChecking), 70000);
    EXPECT_EQ(balance(importedSavings), 20000);
    // The opening row, the split and the row in Savings; the fixture's own opening rows are gone.
    EXPECT_EQ(count("transactions"), 3);

    // The imported other side answers the line from now on.
    const qint64 split = scalar("SELECT id FROM transactions WHERE split_count > 0");
    TxnDraft again = stored(split);
    ASSERT_TRUE(saveTransaction(*store, again));
    EXPECT_EQ(count("transactions"), 3);
    EXPECT_EQ(balance(importedSavings), 20000);
}

} // namespace
