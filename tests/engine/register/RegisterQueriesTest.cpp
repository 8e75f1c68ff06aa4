/*
 * Tests the reads and writes behind an account register: selecting transactions by account, kind,
 * date, type, status and search words, opening accounts, recording valuations and reconciling with
 * a statement. Rows are put straight into the database, and results are compared as ids in order
 * or read back with SQL. Triggers that abort provoke failures, to show that a change is kept whole
 * or not at all. Two pieces of store state are watched along the way: the error message, and the
 * revision, which finishing a reconciliation raises but setCleared leaves to its caller. The
 * cleared column holds an empty text for open rows, "*" for cleared and "X" for reconciled.
 */
#include "register/RegisterQueries.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/LedgerRows.h"
#include "support/FixedClock.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

// Makes no accounts up front, so tests can count the rows of the accounts table from zero.
class RegisterQueries : public test::StoreFixture {
protected:
    // Today is fixed because opening amounts and the finishing day of a reconciliation are dated
    // with it, and the tests look for 2024-05-15.
    test::FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    qint64 add(const test::LedgerRow& row) { return test::addRow(*store->db(), row); }

    // Keeps the order in which the query returns the rows, so each comparison checks the sorting
    // too.
    QList<qint64> ids(const RegisterQuery& query)
    {
        QList<qint64> result;
        for (const Txn& txn : transactions(*store, query))
            result.append(txn.id);
        return result;
    }

    // Reads the column from the database and not through the register queries under test. value(0)
    // gives an empty text when no row comes back, which looks the same as an open row, so pass an
    // id that exists.
    QString cleared(qint64 id)
    {
        return store->db()
            ->query<QString>("SELECT cleared FROM transactions WHERE id = ?", {id},
                [](const Database::Row& row) { return row.text(0); })
            .value(0);
    }
};

TEST_F(RegisterQueries, OneTransactionIsReadWithItsAccountName)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 id = add({.account = checking,
        .date = "2024-05-01",
        .cents = -4510,
        .payee = "Grocer",
        .memo = "milk",
        .category = "Food",
        .tag = "weekly",
        .cleared = "*",
        .check = "101"});
    const std::optional<Txn> txn = transaction(*store, id);
    ASSERT_TRUE(txn);
    // Txn is filled by position: the empty text after the tag is the transfer and the last 0 is
    // the split count. A field added in the middle would shift the values after it.
    EXPECT_EQ(*txn,
        (Txn {id, checking, "Checking", "2024-05-01", "101", "Grocer", "milk", "Food", "weekly", "", -4510,
            "*", 0}));
    EXPECT_EQ(transaction(*store, id + 1), std::nullopt);
}

TEST_F(RegisterQueries, KindsListedSelectThoseKindsAnEmptyListNothingAndNoListEverything)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 house = makeAccount("House", "asset");
    // The account is marked as hidden from lists, yet the query without kinds still returns its
    // row: that mark does not narrow a register.
    sql(QStringLiteral("UPDATE accounts SET hide_lists = 1 WHERE id = %1").arg(house));
    const qint64 a = add({.account = checking, .date = "2024-05-01", .cents = 100});
    const qint64 b = add({.account = house, .date = "2024-05-02", .cents = 200});

    EXPECT_EQ(ids({.kinds = std::nullopt}), (QList<qint64> {b, a}));
    // A list that is present but empty selects nothing, unlike nullopt, which sets no condition.
    EXPECT_EQ(ids({.kinds = QStringList()}), QList<qint64> {});
    EXPECT_EQ(ids({.kinds = QStringList {"checking"}}), QList<qint64> {a});
    // An account id wins over kinds.
    EXPECT_EQ(ids({.accountID = house, .kinds = QStringList()}), QList<qint64> {b});
}

TEST_F(RegisterQueries, DateTypeAndStatusFiltersNarrowTheRows)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 payment = add({.account = checking, .date = "2024-05-01", .cents = -100, .cleared = "*"});
    const qint64 deposit = add({.account = checking, .date = "2024-05-02", .cents = 200, .cleared = "X"});
    const qint64 transfer
        = add({.account = checking, .date = "2024-05-03", .cents = -300, .transfer = "Savings"});
    // Zero cents is the edge of the type filters: it belongs to neither payments nor deposits.
    const qint64 zero = add({.account = checking, .date = "2024-05-04", .cents = 0});
    // A split moving part of its money to another account is a transfer too; one with only
    // categories is not.
    const qint64 movingSplit = add({.account = checking, .date = "2024-05-05", .cents = -500, .splitCount = 2});
    test::addSplit(*store->db(), {.txn = movingSplit, .cents = -400, .transfer = "Savings"});
    test::addSplit(*store->db(), {.txn = movingSplit, .cents = -100, .category = "Fees"});
    const qint64 plainSplit = add({.account = checking, .date = "2024-05-06", .cents = -500, .splitCount = 1});
    test::addSplit(*store->db(), {.txn = plainSplit, .cents = -500, .category = "Fees"});

    struct Case {
        RegisterQuery query;
        QList<qint64> expected;
    };
    // Both ends of a date range count, so equal ends give one day. Payments and deposits go by
    // sign alone, which is why the transfer of -300 is also a payment. notCleared wants an empty
    // mark, so rows with "*" and with "X" both drop out.
    const Case cases[] = {
        {{.from = QString("2024-05-02"), .to = QString("2024-05-03")}, {transfer, deposit}},
        {{.from = QString("2024-05-04"), .to = QString("2024-05-04")}, {zero}},
        {{.type = TxnTypeFilter::payments}, {plainSplit, movingSplit, transfer, payment}},
        {{.type = TxnTypeFilter::deposits}, {deposit}},
        {{.type = TxnTypeFilter::transfers}, {movingSplit, transfer}},
        {{.status = StatusFilter::notCleared}, {plainSplit, movingSplit, zero, transfer}},
        {{.status = StatusFilter::cleared}, {payment}},
        {{.status = StatusFilter::reconciled}, {deposit}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(c.query), c.expected);
}

TEST_F(RegisterQueries, SearchWordsMustEachMatchSomewhere)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 savings = makeAccount("Savings");
    const qint64 grocer = add({.account = checking,
        .date = "2024-03-05",
        .cents = -123450,
        .payee = "Grocer",
        .category = "Food:Groceries"});
    const qint64 bazaar
        = add({.account = checking, .date = "2024-03-06", .cents = -4500, .payee = "Bazaar", .cleared = "*"});
    // The only row in the second account, so a search for Savings can find it through the account
    // name alone.
    const qint64 salary = add(
        {.account = savings, .date = "2024-03-07", .cents = 150000, .payee = "Employer", .cleared = "X"});
    const qint64 market = add(
        {.account = checking, .date = "2024-03-08", .cents = -2000, .payee = "Market", .splitCount = 1});
    // The words Household and detergent stand only in the split, so finding them proves that a
    // search looks into split rows.
    test::addSplit(
        *store->db(), {.txn = market, .cents = -2000, .category = "Household", .memo = "detergent"});
    // The memo is chosen because bicycle contains both "cl" and "cle", which separates a plain
    // text match from a match on the status words.
    const qint64 bike
        = add({.account = checking, .date = "2024-03-09", .cents = -700, .payee = "Shop", .memo = "bicycle"});

    struct Case {
        const char* search;
        QList<qint64> expected;
    };
    // Spaces split the search into words, and each word may match a different field: Grocer the
    // payee, Food the category. "$45" finds -45.00 but not 1234.50, where the point stands between
    // the 4 and the 5. "Cle" finds bicycle as text and the "*" row by status, while the full word
    // cleared leaves bicycle out. Dates match in stored form and as month/day/year.
    const Case cases[] = {
        {"  Grocer   Food  ", {grocer}},
        {"Grocer Bazaar", {}},
        {"grocer", {grocer}},
        // The amount test drops thousands separators: 1234.50 is inside -1234.50.
        {"1,234.50", {grocer}},
        {"$45", {bazaar}},
        // Nothing but separators and currency signs leaves an amount pattern that matches all.
        {",", {bike, market, salary, bazaar, grocer}},
        {"$", {bike, market, salary, bazaar, grocer}},
        // Status words from three letters on; "cl" and "re" are plain text.
        {"Cle", {bike, bazaar}},
        {"cleared", {bazaar}},
        {"cl", {bike}},
        {"rec", {salary}},
        {"re", {}},
        {"detergent", {market}},
        {"Household", {market}},
        {"03/06/24", {bazaar}},
        {"2024-03-07", {salary}},
        {"Savings", {salary}},
        // "%" and "_" act as wildcards.
        {"Gr_cer", {grocer}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids({.search = QString::fromUtf8(c.search)}), c.expected) << c.search;
}

TEST_F(RegisterQueries, ARunningBalanceMatchesOnlyWhereBalancesAreGiven)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 first = add({.account = checking, .date = "2024-03-05", .cents = -100, .payee = "A"});
    const qint64 second = add({.account = checking, .date = "2024-03-06", .cents = -200, .payee = "B"});
    // The balances are whatever the caller hands over and are not worked out from the rows, whose
    // real sums would be -100 and -300. Here -98765 is searched as -987.65, and "-989" finds
    // -989.65.
    const QHash<qint64, qint64> balances {{first, -98765}, {second, -98965}};

    EXPECT_EQ(ids({.accountID = checking, .search = "987.65", .balances = balances}), QList<qint64> {first});
    EXPECT_EQ(ids({.accountID = checking, .search = "-989", .balances = balances}), QList<qint64> {second});
    // The same word finds nothing without balances, as no amount or text contains it.
    EXPECT_EQ(ids({.search = "987.65"}), QList<qint64> {});
    // The smallest 64-bit balance is written exactly.
    const QHash<qint64, qint64> extreme {{first, std::numeric_limits<qint64>::min()}};
    // This value has no positive counterpart in qint64, so text made by negating the cents first
    // would overflow.
    EXPECT_EQ(ids({.accountID = checking, .search = "92233720368547758.08", .balances = extreme}),
        QList<qint64> {first});
}

TEST_F(RegisterQueries, NewestDayFirstLaterEntryFirstAndNoMoreThanTheLimit)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 older = add({.account = checking, .date = "2024-01-01", .cents = 1});
    // Fills the day after the older row with exactly as many rows as the limit, which makes one
    // row too many in all. The cut must come after sorting, or the older row, which has the lowest
    // id, could take a place.
    sql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n"
        "INSERT INTO transactions(account_id, date, amount_cents) SELECT %2, '2024-01-02', i FROM n")
            .arg(kRegisterRowLimit)
            .arg(checking));
    const qint64 last = scalar("SELECT MAX(id) FROM transactions");

    const QList<Txn> rows = transactions(*store, {});
    ASSERT_EQ(rows.size(), kRegisterRowLimit);
    EXPECT_EQ(rows.first().id, last);
    // Rows of the same day are ordered by id downwards, so the entry made last comes first.
    EXPECT_EQ(rows[1].id, last - 1);
    EXPECT_EQ(rows.last().date, "2024-01-02") << "the oldest row is the one left out";
    EXPECT_NE(rows.last().id, older);
}

TEST_F(RegisterQueries, AFailingQueryShowsTheErrorAndGivesNothing)
{
    const qint64 checking = makeAccount("Checking");
    add({.account = checking, .date = "2024-01-01", .cents = 1, .payee = "Grocer"});
    // A search also reads the split rows, so without this table its statement fails. The payee
    // would have matched, which means the empty result comes from the failure and not from the
    // search.
    sql("DROP TABLE splits");
    EXPECT_TRUE(transactions(*store, {.search = "Grocer"}).isEmpty());
    EXPECT_TRUE(store->errorMessage().value_or("").contains("splits"));
}

TEST_F(RegisterQueries, OpeningAmountsBecomeAValuationOrAReconciledTransaction)
{
    // An investment account records its opening amount as a valuation dated today, and its balance
    // is read from there without a transaction.
    const std::optional<qint64> brokerage = addAccount(*store, "Brokerage", AccountKind::investment, 250000);
    ASSERT_TRUE(brokerage);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 0);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM valuations WHERE date = '2024-05-15' AND value_cents = 250000"), 1);
    EXPECT_EQ(store->account(*brokerage)->balanceCents, 250000);

    const std::optional<qint64> checking = addAccount(*store, "Checking", AccountKind::checking, 81240);
    ASSERT_TRUE(checking);
    const QList<Txn> rows = transactions(*store, {.accountID = checking});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].payee, "Opening Balance");
    EXPECT_EQ(rows[0].date, "2024-05-15");
    // The opening row is reconciled from the start, so the reconciled balance already equals the
    // opening amount of 81240 and a first statement builds on it.
    EXPECT_EQ(rows[0].cleared, "X");
    EXPECT_EQ(rows[0].category, "");
    EXPECT_EQ(rows[0].amountCents, 81240);
    EXPECT_EQ(reconciledBalance(*store, *checking), 81240);

    // An opening amount of zero writes no transaction, though the account itself is made.
    const std::optional<qint64> cash = addAccount(*store, "Cash", AccountKind::cash, 0);
    ASSERT_TRUE(cash);
    EXPECT_TRUE(transactions(*store, {.accountID = cash}).isEmpty());
    EXPECT_EQ(store->accounts().size(), 3);
    EXPECT_EQ(store->errorMessage(), std::nullopt);
}

// Names are trimmed and compared without regard to case. The message quotes the name as the
// existing account spells it, so SAVINGS is answered with Savings.
TEST_F(RegisterQueries, AnAccountNeedsANameNoOtherAccountHas)
{
    ASSERT_TRUE(addAccount(*store, "Savings", AccountKind::savings, 0));
    const int revision = store->revision();
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"", "Enter a name for the account."},
        {"   ", "Enter a name for the account."},
        {"Savings", "An account named “Savings” already exists. Choose another name."},
        {"  savings ", "An account named “Savings” already exists. Choose another name."},
        {"SAVINGS", "An account named “Savings” already exists. Choose another name."},
    };
    for (const Case& c : cases) {
        // Clears the message of the case before, so each refusal has to set its own.
        store->setErrorMessage(std::nullopt);
        EXPECT_EQ(addAccount(*store, QString::fromUtf8(c.name), AccountKind::checking, 500), std::nullopt);
        EXPECT_EQ(store->errorMessage(), QString::fromUtf8(c.message)) << c.name;
    }
    // Each refused call asked for an opening amount of 500, so a check made too late would leave a
    // transaction behind. The first account opened with 0 and adds none.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 0);
    EXPECT_EQ(store->revision(), revision);
}

TEST_F(RegisterQueries, AnAccountWhoseOpeningAmountFailsIsNotKept)
{
    // The trigger lets the account be inserted and refuses its opening transaction. In SQLite,
    // ABORT undoes only the failing statement, so the account disappears only if both inserts
    // share a transaction that is rolled back.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON transactions BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const int revision = store->revision();
    EXPECT_EQ(addAccount(*store, "Checking", AccountKind::checking, 100), std::nullopt);
    EXPECT_EQ(store->errorMessage(), "disk full");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts"), 0);
    EXPECT_EQ(store->revision(), revision);
    EXPECT_TRUE(store->accounts().isEmpty());
}

TEST_F(RegisterQueries, ValuationsAreRecordedAndShown)
{
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    EXPECT_TRUE(addValuation(*store, brokerage, "2024-05-01", 70000));
    // The new balance is visible without a reload by the test, so addValuation itself brings the
    // store up to date.
    EXPECT_EQ(store->account(brokerage)->balanceCents, 70000);
    EXPECT_FALSE(addValuation(*store, brokerage + 100, "2024-05-01", 1)) << "no such account";
    EXPECT_TRUE(store->errorMessage().has_value());
}

TEST_F(RegisterQueries, RowsToReconcileAreTheUnreconciledOnesThroughTheDayOldestFirst)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 other = makeAccount("Other");
    const qint64 late = add({.account = checking, .date = "2024-05-10", .cents = -1, .cleared = "*"});
    // Entered after the late row but dated earlier, so an order by id would put it in the wrong
    // place.
    const qint64 early = add({.account = checking, .date = "2024-05-01", .cents = -2});
    add({.account = checking, .date = "2024-05-02", .cents = -3, .cleared = "X"});
    add({.account = checking, .date = "2024-05-11", .cents = -4});
    add({.account = other, .date = "2024-05-03", .cents = -5});
    const qint64 sameDay = add({.account = checking, .date = "2024-05-01", .cents = -6, .cleared = "*"});

    QList<qint64> result;
    for (const Txn& txn : unreconciled(*store, checking, "2024-05-10"))
        result.append(txn.id);
    // The statement day itself is included, so the row of the 10th stays and that of the 11th does
    // not. The two rows of 2024-05-01 follow the order of entry.
    EXPECT_EQ(result, (QList<qint64> {early, sameDay, late}));
    // Only the row marked "X" counts, giving -3; the cleared rows wait until a reconciliation is
    // finished.
    EXPECT_EQ(reconciledBalance(*store, checking), -3);
    EXPECT_EQ(reconciledBalance(*store, other), 0);
}

TEST_F(RegisterQueries, SetClearedNeverTouchesReconciledRows)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 open = add({.account = checking, .date = "2024-05-01", .cents = -1});
    const qint64 done = add({.account = checking, .date = "2024-05-02", .cents = -2, .cleared = "X"});
    const int revision = store->revision();

    // A reconciled row in the list is passed over and is no error: the call still succeeds and
    // changes the open row.
    EXPECT_TRUE(setCleared(*store, {open, done}, true));
    EXPECT_EQ(cleared(open), "*");
    EXPECT_EQ(cleared(done), "X");
    EXPECT_TRUE(setCleared(*store, {open, done}, false));
    EXPECT_EQ(cleared(open), "");
    EXPECT_EQ(cleared(done), "X");
    // An empty list is a success with nothing to do.
    EXPECT_TRUE(setCleared(*store, {}, true));
    EXPECT_EQ(store->revision(), revision) << "callers raise the revision themselves";
}

TEST_F(RegisterQueries, SetClearedChangesAllOrNothing)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 first = add({.account = checking, .date = "2024-05-01", .cents = -1});
    const qint64 second = add({.account = checking, .date = "2024-05-02", .cents = -2});
    // Only the second row refuses the update. If the first were changed on its own and kept, it
    // would read "*" at the end, so the empty mark proves that the call is undone as a whole.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON transactions WHEN OLD.id = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'locked'); END")
            .arg(second));
    EXPECT_FALSE(setCleared(*store, {first, second}, true));
    EXPECT_EQ(store->errorMessage(), "locked");
    EXPECT_EQ(cleared(first), "");
}

TEST_F(RegisterQueries, FinishingReconcilesClearedRowsThroughTheStatementDay)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 clearedEarly
        = add({.account = checking, .date = "2024-04-20", .cents = -100, .cleared = "*"});
    const qint64 clearedOnDay
        = add({.account = checking, .date = "2024-04-30", .cents = -200, .cleared = "*"});
    const qint64 notCleared = add({.account = checking, .date = "2024-04-25", .cents = -300});
    const qint64 clearedLater
        = add({.account = checking, .date = "2024-05-02", .cents = -400, .cleared = "*"});
    const int revision = store->revision();

    // The cleared rows through the 30th add up to -100 - 200 = -300, which is the ending balance,
    // so the adjustment is 0 and neither a transaction nor the Adjustment category is made. The
    // open row and the later cleared one keep their marks.
    EXPECT_TRUE(finishReconciliation(*store, checking, "2024-04-30", -300, 0));
    EXPECT_EQ(cleared(clearedEarly), "X");
    EXPECT_EQ(cleared(clearedOnDay), "X");
    EXPECT_EQ(cleared(notCleared), "");
    EXPECT_EQ(cleared(clearedLater), "*");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name = 'Adjustment'"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 4);
    // The finishing day is today by the fixed clock, not the statement day.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM reconciliations WHERE finished_at = '2024-05-15'"), 1);
    EXPECT_EQ(lastReconciliation(*store, checking), (LastReconciliation {"2024-04-30", -300}));
    EXPECT_GT(store->revision(), revision);
}

TEST_F(RegisterQueries, AnAdjustmentIsBookedOnTheStatementDayAndReconciled)
{
    const qint64 checking = makeAccount("Checking");
    add({.account = checking, .date = "2024-04-20", .cents = -100, .cleared = "*"});
    // The cleared row gives -100 and the statement ends at -150, so the caller passes the
    // difference of -50 as the adjustment. The reconciled balance then comes to -100 - 50 = -150.
    EXPECT_TRUE(finishReconciliation(*store, checking, "2024-04-30", -150, -50));

    const QList<Txn> rows = transactions(*store, {.accountID = checking, .search = "adjustment"});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].date, "2024-04-30");
    EXPECT_EQ(rows[0].payee, "Reconcile adjustment");
    EXPECT_EQ(rows[0].memo, "Reconcile adjustment to statement dated 2024-04-30");
    EXPECT_EQ(rows[0].category, "Adjustment");
    EXPECT_EQ(rows[0].amountCents, -50);
    EXPECT_EQ(rows[0].cleared, "X");
    EXPECT_EQ(reconciledBalance(*store, checking), -150);
    // The category is made on demand, and the store's list of names holds it without a reload by
    // the test.
    EXPECT_TRUE(store->categoryNames().contains("Adjustment"));
}

TEST_F(RegisterQueries, AFailedFinishLeavesEverythingAsItWas)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 row = add({.account = checking, .date = "2024-04-20", .cents = -100, .cleared = "*"});
    // Refusing the reconciliation record tests the whole unit: the "X" marks, the adjustment and
    // its new category must all be undone along with it, and the revision must stay as it was.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON reconciliations BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const int revision = store->revision();

    EXPECT_FALSE(finishReconciliation(*store, checking, "2024-04-30", -150, -50));
    EXPECT_EQ(store->errorMessage(), "disk full");
    EXPECT_EQ(cleared(row), "*");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name = 'Adjustment'"), 0);
    EXPECT_EQ(store->revision(), revision);
}

TEST_F(RegisterQueries, TheLastReconciliationIsTheLatestStatement)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 other = makeAccount("Other");
    // A single arg call fills all three places of %1. Two records share the latest statement date;
    // the one finished on 2024-06-03, which is also written last, is the one expected.
    sql(QStringLiteral(
        "INSERT INTO reconciliations(account_id, statement_date, ending_cents, finished_at) VALUES "
        "(%1, '2024-05-31', 500, '2024-06-02'), (%1, '2024-04-30', 400, '2024-05-02'), "
        "(%1, '2024-05-31', 600, '2024-06-03')")
            .arg(checking));
    EXPECT_EQ(lastReconciliation(*store, checking), (LastReconciliation {"2024-05-31", 600}));
    EXPECT_EQ(lastReconciliation(*store, other), std::nullopt);
}

TEST_F(RegisterQueries, WithoutAnOpenFileEverythingIsEmptyAndSilent)
{
    // With no database each call gives its empty answer, be it nullopt, an empty list, false or 0.
    // The error message stays unset, which tells this state apart from a query that failed.
    store->setDatabase(nullptr);
    EXPECT_EQ(transaction(*store, 1), std::nullopt);
    EXPECT_TRUE(transactions(*store, {}).isEmpty());
    EXPECT_EQ(addAccount(*store, "Checking", AccountKind::checking, 1), std::nullopt);
    EXPECT_FALSE(setCleared(*store, {1}, true));
    EXPECT_EQ(reconciledBalance(*store, 1), 0);
    EXPECT_EQ(lastReconciliation(*store, 1), std::nullopt);
    EXPECT_EQ(store->errorMessage(), std::nullopt);
}

} // namespace
