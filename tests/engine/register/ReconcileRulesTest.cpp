/*
 * Checks the rules behind reconciling an account with a statement. The first tests use plain
 * values: the guessed statement date, the ending balance as typed and shown, and the totals with
 * their labels. The ReconcileEnding tests work on a store: they tick rows, open a session and
 * finish it, then read the marks back from the database. Amounts are in cents throughout, and an
 * owed balance is negative.
 */
#include "register/ReconcileRules.h"

#include "database/Database.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

// The last day of a month leads to the last day of the next, so 29 February gives 31 March and not
// 29 March. Other days keep their number, shortened where the next month is too short. A result
// past today becomes today, and so does a date that cannot be read.
TEST(ReconcileStatementDate, OneMonthOnMonthEndToMonthEndNeverAfterToday)
{
    const QDate today(2025, 6, 1);
    const struct {
        QString last;
        QDate expected;
    } cases[] = {
        {"2024-01-31", QDate(2024, 2, 29)}, // month end to month end, leap year
        {"2024-02-29", QDate(2024, 3, 31)},
        {"2023-12-31", QDate(2024, 1, 31)},
        {"2024-01-30", QDate(2024, 2, 29)}, // the calendar clamps; 30 January is no month end
        {"2024-01-15", QDate(2024, 2, 15)},
        {"2025-05-20", today}, // a month on lies after today
        {"2025-05-01", today}, // a month on is today
        {"31/01/2024", today}, // unreadable
        {"", today},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReconcileRules::guessedStatementDate(LastReconciliation {c.last, 0}, today), c.expected)
            << c.last.toStdString();
    // Without an earlier reconciliation there is nothing to count from, so today is the guess.
    EXPECT_EQ(ReconcileRules::guessedStatementDate(std::nullopt, today), today);
}

// For owed kinds the typed sign does not matter: 500, -500 and (500) on a credit card are all
// -50000. For the other kinds the sign stands, and parentheses mean a negative amount.
TEST(ReconcileEndingBalance, TypedTextsAndTheSignOfOwedKinds)
{
    // Sums are worked out with or without a leading equals sign: 1200 + 35.50 is 123550 cents.
    // Text without a usable result, such as 1/0 or a lone equals sign, gives no value rather than
    // zero.
    const struct {
        QString text;
        AccountKind kind;
        std::optional<qint64> cents;
    } cases[] = {
        {"1,234.56", AccountKind::checking, 123456},
        {"=1200 + 35.50", AccountKind::checking, 123550},
        {"1200 + 35.50", AccountKind::checking, 123550},
        {"(50)", AccountKind::checking, -5000},
        {"-100", AccountKind::savings, -10000},
        {"500", AccountKind::creditCard, -50000},
        {"-500", AccountKind::creditCard, -50000},
        {"(500)", AccountKind::creditCard, -50000},
        {"250000", AccountKind::mortgage, -25000000},
        {"300", AccountKind::liability, -30000},
        {"1000", AccountKind::asset, 100000},
        {"abc", AccountKind::checking, std::nullopt},
        {"1/0", AccountKind::checking, std::nullopt},
        {"", AccountKind::checking, std::nullopt},
        {"=", AccountKind::creditCard, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReconcileRules::endingCents(c.text, c.kind), c.cents) << c.text.toStdString();
}

TEST(ReconcileEndingBalance, ReopeningShowsWhatWasTyped)
{
    // The minus of an owed balance is left out of the text, because endingCents puts it back for
    // these kinds.
    EXPECT_EQ(ReconcileRules::endingText(-50000, AccountKind::creditCard), "500.00");
    EXPECT_EQ(ReconcileRules::endingText(-10000, AccountKind::checking), "-100.00");
    EXPECT_EQ(ReconcileRules::endingText(123456, AccountKind::checking), "1,234.56");
    // What the field shows reads back as the same statement.
    const std::pair<qint64, AccountKind> statements[] {{-50000, AccountKind::creditCard},
        {-2500000, AccountKind::loanStudent}, {-10000, AccountKind::checking},
        {123456, AccountKind::checking}};
    for (const auto& [cents, kind] : statements)
        EXPECT_EQ(ReconcileRules::endingCents(ReconcileRules::endingText(cents, kind), kind), cents);
}

TEST(ReconcileTotals, OnlyClearedRowsCountAndZeroCountsInNeither)
{
    auto row = [](qint64 cents, const QString& mark) {
        Txn txn;
        txn.amountCents = cents;
        txn.cleared = mark;
        return txn;
    };
    // Opening 1,000.00; deposits 200.00 in two rows; payments -150.00 in three; a cleared 0.00.
    const QList<Txn> rows {row(15000, "*"), row(5000, "*"), row(-5000, "*"), row(-5000, "*"), row(-5000, "*"),
        row(0, "*"), row(99900, ""), row(-77700, "")};
    // Only rows marked "*" count: 100000 + 20000 - 15000 = 105000. The two unmarked rows stay out,
    // and the cleared 0.00 raises neither the number of deposits nor that of payments.
    const ReconcileRules::Totals totals = ReconcileRules::totals(100000, rows);
    EXPECT_EQ(totals.depositsCents, 20000);
    EXPECT_EQ(totals.deposits, 2);
    EXPECT_EQ(totals.paymentsCents, -15000);
    EXPECT_EQ(totals.payments, 3);
    EXPECT_EQ(totals.clearedCents(), 105000);
    EXPECT_EQ(totals.differenceCents(105000), 0);
    // The difference is the statement's ending less the cleared balance: 106000 - 105000 = 1000. A
    // positive value is money the ledger still lacks.
    EXPECT_EQ(totals.differenceCents(106000), 1000);
    EXPECT_EQ(totals.differenceCents(104000), -1000);

    // With nothing ticked, the cleared balance is simply the reconciled one passed in.
    const ReconcileRules::Totals none = ReconcileRules::totals(100000, {row(5000, ""), row(-5000, "")});
    EXPECT_EQ(none.clearedCents(), 100000);
    EXPECT_EQ(none.deposits + none.payments, 0);

    // A card owing 500.00: reconciled -200.00, charges -400.00, one payment of 100.00.
    const ReconcileRules::Totals card
        = ReconcileRules::totals(-20000, {row(-25000, "*"), row(-15000, "*"), row(10000, "*")});
    // -20000 - 40000 + 10000 = -50000, so payments to a card count as deposits and charges as
    // payments.
    EXPECT_EQ(card.clearedCents(), -50000);
    EXPECT_EQ(card.differenceCents(-50000), 0);
    EXPECT_EQ(ReconcileRules::depositsLabel(AccountKind::creditCard, card.deposits), "Cleared credits (1)");
    EXPECT_EQ(ReconcileRules::paymentsLabel(AccountKind::creditCard, card.payments), "Cleared charges (2)");
    EXPECT_EQ(ReconcileRules::depositsLabel(AccountKind::checking, 2), "Cleared deposits (2)");
    EXPECT_EQ(ReconcileRules::paymentsLabel(AccountKind::checking, 3), "Cleared payments (3)");
    EXPECT_EQ(ReconcileRules::adjustmentButton(1000), "Add Adjustment (10.00) & Finish");
    EXPECT_EQ(ReconcileRules::adjustmentButton(-1000), "Add Adjustment (-10.00) & Finish");
}

class ReconcileEnding : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    qint64 add(const test::LedgerRow& row) { return test::addRow(*store->db(), row); }
    // Reads the mark from the table itself and so sees what was really saved: "" for open, "*" for
    // ticked, "X" for reconciled.
    QString mark(qint64 id)
    {
        return store->db()
            ->query<QString>("SELECT cleared FROM transactions WHERE id = ?", {id},
                [](const Database::Row& row) { return row.text(0); })
            .value(0);
    }
};

TEST_F(ReconcileEnding, MarkAllTicksEveryRowThroughTheStatementAndClearAllOnlyThose)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 before = add({.account = checking, .date = "2024-04-10", .cents = -100});
    const qint64 after = add({.account = checking, .date = "2024-05-10", .cents = -100, .cleared = "*"});
    const qint64 done = add({.account = checking, .date = "2024-04-11", .cents = -100, .cleared = "X"});
    // Holds just the first row: the second lies after the statement's day and the third is already
    // reconciled.
    const QList<Txn> rows = unreconciled(*store, checking, "2024-04-30");
    const int revision = store->revision();

    ReconcileRules::setAllCleared(*store, rows, true);
    EXPECT_EQ(mark(before), "*");
    EXPECT_EQ(mark(done), "X");
    EXPECT_GT(store->revision(), revision);
    // Read again because the earlier list still carries the marks from before the ticks.
    ReconcileRules::setAllCleared(*store, unreconciled(*store, checking, "2024-04-30"), false);
    EXPECT_EQ(mark(before), "");
    EXPECT_EQ(mark(after), "*") << "a row after the statement keeps its tick";
}

TEST_F(ReconcileEnding, FinishingWithAnAdjustmentEndsTheSessionAndSaysSo)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 deposit = add({.account = checking, .date = "2024-04-10", .cents = 20000, .cleared = "*"});
    const qint64 zero = add({.account = checking, .date = "2024-04-12", .cents = 0, .cleared = "*"});
    const Account account = *store->account(checking);
    // The ticked rows come to 20000 against a statement of 21000, so the 1000 passed to finish
    // below closes the gap.
    const ReconcileSession session {checking, "2024-04-30", 21000};
    store->setReconcile(session);

    ASSERT_TRUE(ReconcileRules::finish(*store, account, session, 1000));
    EXPECT_FALSE(store->reconcile().has_value());
    EXPECT_EQ(store->statusMessage(), "Checking reconciled to the statement ending 04/30/2024.");
    EXPECT_EQ(mark(deposit), "X");
    EXPECT_EQ(mark(zero), "X") << "a cleared row of 0.00 is reconciled too";
    // The adjustment is reconciled along with the ticked rows: 20000 + 0 + 1000 = 21000.
    EXPECT_EQ(reconciledBalance(*store, checking), 21000);
    // The adjustment is a transaction of its own, dated on the statement's last day and not on the
    // clock's today.
    EXPECT_EQ(
        scalar(
            "SELECT COUNT(*) FROM transactions WHERE payee = 'Reconcile adjustment' AND amount_cents = 1000 "
            "AND date = '2024-04-30' AND category = 'Adjustment'"),
        1);
    EXPECT_EQ(lastReconciliation(*store, checking), (LastReconciliation {"2024-04-30", 21000}));
}

TEST_F(ReconcileEnding, AFailedFinishKeepsTheSessionAndTheMarksAndReportsNoSuccess)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 deposit = add({.account = checking, .date = "2024-04-10", .cents = 20000, .cleared = "*"});
    const Account account = *store->account(checking);
    // The ticked deposit meets the statement exactly, so no adjustment is needed and the refused
    // insert is the one cause of failure.
    const ReconcileSession session {checking, "2024-04-30", 20000};
    store->setReconcile(session);
    // Emptied first, so that the empty text checked below proves that finish wrote no message.
    store->setStatusMessage({});
    // Refuses the reconciliation record. The tick on the deposit must then still be "*", so a
    // failed finish leaves no row marked as reconciled.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON reconciliations BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    EXPECT_FALSE(ReconcileRules::finish(*store, account, session, 0));
    EXPECT_EQ(store->reconcile(), session);
    EXPECT_EQ(store->statusMessage(), "");
    EXPECT_EQ(store->errorMessage(), "disk full");
    EXPECT_EQ(mark(deposit), "*");
}

} // namespace
