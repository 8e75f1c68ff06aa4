/*
 * Checks how a register's rows are chosen, loaded, ordered and paired with running balances, using
 * a store whose database is filled with plain inserts. The usual path is to write rows, build a
 * source and filters, load, and compare ids in order. A RegisterBalances object is kept by the
 * caller between loads and carries state: its key holds the account and the store's revision, so a
 * write that leaves the revision alone does not refresh it. Loading in steps is held to the same
 * rows as the plain query and the same sums as the separate balances pass. Scheduled occurrences
 * join the stored rows under negative ids and are tested apart from them.
 */
#include "register/RegisterLoad.h"

#include "editor/TransactionLookups.h"
#include "prefs/AppSettings.h"
#include "register/RegisterLoading.h"
#include "register/RegisterQueries.h"
#include "register/RegisterSort.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <limits>

using namespace vesmor;

namespace {

// Googletest builds a new fixture object for each test, so the two accounts are made again every
// time and their ids must be read from the members, not assumed.
class RegisterLoadTest : public test::StoreFixture {
protected:
    // Pins the current time, because the initial filters, the this-month range and the look-ahead
    // of scheduled rows all count from today. Without it the expected dates would move with the
    // day the tests run.
    test::FixedClock clock {QDateTime(QDate(2025, 4, 15), QTime(12, 0))};

    void SetUp() override
    {
        // The base fixture goes first, since the accounts are made in the store that it provides.
        StoreFixture::SetUp();
        checking = makeAccount("Checking");
        // The asset kind matters: the initial scope of an all-accounts register leaves this
        // account out, so its rows show whether the scope is applied.
        house = makeAccount("House", "asset");
    }

    // Inserts through the database and not through the store, and returns the new id. Tests that
    // need the store to notice the row call reload or bumpRevision afterwards.
    qint64 add(const test::LedgerRow& row) { return test::addRow(*store->db(), row); }

    // Keeps the order of the rows, so comparing the result checks sorting as well as membership.
    static QList<qint64> ids(const RegisterRows& rows)
    {
        QList<qint64> result;
        for (qsizetype i = 0; i < rows.size(); ++i)
            result << rows.id(i);
        return result;
    }

    qint64 checking = 0;
    qint64 house = 0;
};

// Reads each query through both readers and compares the full rows. The three rows fill different
// fields: one nearly all texts, one a transfer, and one a zero amount, a non-ASCII payee and a
// split count, so a field lost in the compact form shows up.
TEST_F(RegisterLoadTest, CompactRowsAreExactlyTheRowsOfTheRegisterQuery)
{
    add({.account = checking,
        .date = "2025-04-01",
        .cents = -4510,
        .payee = "Grocer",
        .memo = "milk",
        .category = "Food",
        .tag = "weekly",
        .cleared = "*",
        .check = "101"});
    add({.account = house, .date = "2025-04-02", .cents = 200, .payee = "Grocer", .transfer = "Checking"});
    add({.account = checking, .date = "2025-04-02", .cents = 0, .payee = "Ünïcode ✓", .splitCount = 2});
    // The queries cover no condition, one account, a search and a list of kinds, since both
    // readers must apply each condition alike.
    for (const RegisterQuery& query : {RegisterQuery {}, RegisterQuery {.accountID = checking},
             RegisterQuery {.search = "groc"}, RegisterQuery {.kinds = QStringList {"asset"}}}) {
        EXPECT_EQ(registerRows(*store, query).toList(), transactions(*store, query));
    }
}

TEST_F(RegisterLoadTest, TheFilterAndLoadKeysChangeWithEverythingThatDecidesTheRows)
{
    RegisterFilters filters = RegisterFilters::initial(QDate(2025, 4, 15));
    // The initial custom range is the year that ends on the given day, here 2024-04-15 to
    // 2025-04-15.
    EXPECT_EQ(filters.customFrom, QDate(2024, 4, 15));
    EXPECT_EQ(filters.key(), "All Dates|2024-04-15|2025-04-15|Any Type|Any Status|All Banking & Investing");
    const RegisterSource source {.accountID = 3, .search = "rent", .categoryPath = {"Home", "Rent"}};
    // The load key joins its parts with bars: search, the number passed in, the filter key, the
    // drill path joined by colons, and the statement date. Without a reconciliation the last part
    // is empty, which is why the key ends in a bar.
    EXPECT_EQ(registerLoadKey(source, 57, filters), "rent|57|" + filters.key() + "|Home:Rent|");
    RegisterSource reconciling = source;
    reconciling.reconciling = ReconcileSession {3, "2025-03-31", 0};
    EXPECT_TRUE(registerLoadKey(reconciling, 57, filters).endsWith("|Home:Rent|2025-03-31"));
    RegisterFilters custom = filters;
    // The date option is still the one for all dates, yet the key changes: the custom dates are
    // part of it whichever option is chosen.
    custom.customTo = custom.customTo.addDays(1);
    EXPECT_NE(custom.key(), filters.key());
}

TEST_F(RegisterLoadTest, ClearFiltersResetsWhatIsShownAndKeepsTheCustomDates)
{
    RegisterFilters filters = RegisterFilters::initial(QDate(2025, 4, 15));
    // The argument says whether the scope counts as a filter. The same scope choice therefore
    // makes the filters active with true and leaves them inactive with false.
    EXPECT_FALSE(filters.active(true));
    filters.scope = ScopeChoice::all;
    EXPECT_TRUE(filters.active(true));
    EXPECT_FALSE(filters.active(false)); // a one-account register shows no scope
    filters.dateOption = DateOption::custom;
    filters.customFrom = QDate(2020, 1, 1);
    filters.status = StatusFilter::cleared;
    filters.clear();
    // Passing true includes the scope in the question, so this also proves that clear put the
    // scope back.
    EXPECT_FALSE(filters.active(true));
    EXPECT_EQ(filters.customFrom, QDate(2020, 1, 1));
}

// RegisterBalances acts as a cache with a single entry. Its key is the account id, a bar and the
// revision, so account 1 at revision 7 would give 1|7, and a load reads the sums again only when
// that text differs.
TEST_F(RegisterLoadTest, RunningBalancesAreReadOnlyWhenTheAccountOrRevisionChanged)
{
    const qint64 first = add({.account = checking, .date = "2025-04-01", .cents = 1000});
    store->reload();
    RegisterBalances balances;
    RegisterFilters filters = RegisterFilters::initial();
    RegisterLoad load = loadRegister(*store, {.accountID = checking}, filters, balances);
    EXPECT_TRUE(load.showBalance);
    EXPECT_EQ(balances.byID.value(first), 1000);
    EXPECT_EQ(balances.key, QStringLiteral("%1|%2").arg(checking).arg(store->revision()));

    // Without a new revision the remembered balances are used, even for another filter.
    sql("UPDATE transactions SET amount_cents = 5000");
    filters.type = TxnTypeFilter::deposits;
    loadRegister(*store, {.accountID = checking}, filters, balances);
    EXPECT_EQ(balances.byID.value(first), 1000);
    // A new revision changes the key, so the next load drops the remembered 1000 and reads 5000.
    store->bumpRevision();
    loadRegister(*store, {.accountID = checking}, filters, balances);
    EXPECT_EQ(balances.byID.value(first), 5000);

    // A search word can match a running balance.
    const qint64 second = add({.account = checking, .date = "2025-04-02", .cents = 25});
    store->bumpRevision();
    load = loadRegister(
        *store, {.accountID = checking, .search = "50.25"}, RegisterFilters::initial(), balances);
    // The sums are 5000 and then 5000 + 25 = 5025, written 50.25. The amounts themselves are 50.00
    // and 0.25, so the second row can match through its running balance alone.
    EXPECT_EQ(ids(load.rows), QList<qint64> {second});
}

TEST_F(RegisterLoadTest, ALoadInStepsGivesTheRowsOfTheQueryAndTheBalancesPass)
{
    // Past the row cap, with many rows to a day in id order and another account's rows in between,
    // so that steps end inside a day.
    add({.account = checking, .date = "2024-01-01", .cents = 700, .payee = "Oldest"});
    add({.account = house, .date = "2024-01-01", .cents = 9});
    // The month comes from i % 12 and the day from i % 28, so rows of one day have ids far apart.
    // For i = 1 the row is 2024-02-02, Payee 1, 1 - 500 = -499 cents. With the oldest row, the
    // account ends up 21 rows over the limit.
    sql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n"
        "INSERT INTO transactions(account_id, date, payee, amount_cents)\n"
        "SELECT %2, printf('2024-%02d-%02d', 1 + i % 12, 1 + i % 28), 'Payee ' || (i % 50), i % 997 - 500\n"
        "FROM n")
            .arg(kRegisterRowLimit + 20)
            .arg(checking));
    // A second account whose running sum overflows: it shows its rows and no balances.
    const qint64 savings = makeAccount("Savings");
    // The first two amounts pass the top of qint64 when added. The total after the third, maximum
    // + 1 - 5, would fit again, so the overflow is seen only by looking at the sum after each row.
    add({.account = savings, .date = "2025-01-01", .cents = std::numeric_limits<qint64>::max()});
    add({.account = savings, .date = "2025-01-02", .cents = 1});
    add({.account = savings, .date = "2025-01-03", .cents = -5});
    store->reload();

    const RegisterFilters filters = RegisterFilters::initial();
    // The flag also guards the dereference of the account id below, because the source for all
    // accounts has none.
    struct Case {
        RegisterSource source;
        bool balances;
    };
    const Case cases[] = {
        {{.accountID = checking}, true}, // read whole: the balances past the cap come after the rows
        {{.accountID = savings}, true},
        {{.accountID = checking, .search = "Payee 7"}, true}, // the balances first, for the search
        {{}, false},
    };
    for (const Case& c : cases) {
        // The largest size asks for everything in one step, 997 cuts the rows at places unrelated
        // to days, and 1 asks for a single row at a time.
        for (const qsizetype stepRows :
            {std::numeric_limits<qsizetype>::max(), qsizetype(997), qsizetype(1)}) {
            if (stepRows == 1 && c.source.accountID != savings)
                continue; // a hundred thousand steps add nothing to those of 997
            SCOPED_TRACE(QStringLiteral("%1 in steps of %2")
                             .arg(registerLoadKey(c.source, 0, filters))
                             .arg(stepRows)
                             .toStdString());
            // Each run starts with empty balances; sharing them would let a later step size pass
            // with the sums of an earlier one.
            RegisterBalances balances;
            RegisterLoading loading(*store, c.source, filters, balances);
            // step returns true once the load is complete, and take is called only after that. The
            // caller's balances are compared after take as well.
            while (!loading.step(stepRows)) { }
            const RegisterLoad load = loading.take(balances);
            // The expected rows come from another path: the plain query with the balances put in
            // by hand. The search needs them, as a word may match a running balance.
            RegisterQuery query = registerQuery(c.source, filters, {});
            if (c.balances)
                query.balances = runningBalances(*store, *c.source.accountID);
            EXPECT_EQ(load.rows.toList(), transactions(*store, query));
            const QHash<qint64, qint64> expected
                = c.balances ? runningBalances(*store, *c.source.accountID) : QHash<qint64, qint64> {};
            // The expected sums cover the whole account, so they include rows that the limit or
            // the search keeps out of the list.
            EXPECT_EQ(balances.byID, expected);
            EXPECT_TRUE(load.basis.has_value());
        }
    }
    // Only an account with nothing else set counts as read whole. A search or an end date leaves
    // some of its rows unread, and running sums need them all.
    EXPECT_TRUE(readsWholeAccount({.accountID = checking}));
    EXPECT_FALSE(readsWholeAccount({.accountID = checking, .search = "Payee"}));
    EXPECT_FALSE(readsWholeAccount({.accountID = checking, .to = "2024-06-01"}));
    EXPECT_FALSE(readsWholeAccount({}));
}

TEST_F(RegisterLoadTest, ALoadInStepsShowsItsTopFirstAndStartsAgainWhenTheDataChanges)
{
    // Writes 84 rows, three to each day of February. The amounts are all different, day 28 having
    // 280, 281 and 282, so a row read twice or out of place changes the result. The zero padding
    // keeps the text dates in calendar order.
    for (int day = 1; day <= 28; ++day) {
        for (int n = 0; n < 3; ++n)
            add({.account = checking,
                .date = QStringLiteral("2025-02-%1").arg(day, 2, 10, QLatin1Char('0')),
                .cents = day * 10 + n});
    }
    store->reload();
    const RegisterFilters filters = RegisterFilters::initial();
    RegisterBalances balances;
    RegisterLoading loading(*store, {.accountID = checking}, filters, balances);
    EXPECT_FALSE(loading.step(10));
    ASSERT_TRUE(loading.showsItsTopSoFar());
    const RegisterLoad top = loading.readSoFar();
    EXPECT_TRUE(top.showBalance);
    // A partial result already says that the register shows balances, but it has no basis;
    // finished loads do have one.
    EXPECT_FALSE(top.basis.has_value());

    // A row written between two steps: the rows already read are read again.
    const qint64 newest = add({.account = checking, .date = "2025-03-01", .cents = 5});
    const qint64 oldest = add({.account = checking, .date = "2025-01-01", .cents = 7});
    // No reload or bumpRevision follows these writes, so the loading has to notice the change
    // itself. The rows of the 28th were in the first step, and keeping them would leave old
    // amounts and sums in the result.
    sql("UPDATE transactions SET amount_cents = 1000 WHERE date = '2025-02-28'");
    while (!loading.step(10)) { }
    RegisterLoad load = loading.take(balances);
    // The reference load gets its own balances, so it cannot take over the sums of the stepped
    // load.
    RegisterBalances fresh;
    const RegisterLoad whole = loadRegister(*store, {.accountID = checking}, filters, fresh);
    EXPECT_EQ(load.rows.toList(), whole.rows.toList());
    EXPECT_EQ(balances.byID, fresh.byID);
    EXPECT_EQ(load.rows.id(0), newest);
    EXPECT_EQ(load.rows.id(load.rows.size() - 1), oldest);
    // What showed first was the top of the list as it then stood.
    const QList<Txn> before = top.rows.toList();
    ASSERT_EQ(before.size(), 10);
    EXPECT_EQ(before.first().date, "2025-02-28");
    // Ten rows at three a day are the 28th, 27th and 26th in full and one row of the 25th.
    EXPECT_EQ(before.last().date, "2025-02-25");

    // Nothing narrows it? Then it shows its top; a drill path or a reconciliation waits.
    EXPECT_FALSE(RegisterLoading(*store, {.accountID = checking, .categoryPath = {"Food"}}, filters, balances)
                     .showsItsTopSoFar());
}

// A source without an account means the register of all accounts. The initial scope hides the
// asset row; the widest scope adds it, first because its date is newer.
TEST_F(RegisterLoadTest, AllAccountsUseTheScopeAndShowNoBalances)
{
    const qint64 mine = add({.account = checking, .date = "2025-04-01", .cents = 1});
    const qint64 asset = add({.account = house, .date = "2025-04-02", .cents = 2});
    RegisterBalances balances;
    RegisterFilters filters = RegisterFilters::initial();
    RegisterLoad load = loadRegister(*store, {}, filters, balances);
    EXPECT_FALSE(load.showBalance);
    EXPECT_EQ(ids(load.rows), QList<qint64> {mine});
    filters.scope = ScopeChoice::all;
    // The parentheses around the list keep the comma inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(ids(loadRegister(*store, {}, filters, balances).rows), (QList<qint64> {asset, mine}));
    // With no single account there is nothing to sum, so the cache is not even given a key.
    EXPECT_TRUE(balances.key.isEmpty());
}

// The two rows sit on either side of the first of April, so a this-month range that is one day off
// would pick the wrong ones.
TEST_F(RegisterLoadTest, DateRangesAreBoundsOfTheLocalToday)
{
    const qint64 march = add({.account = checking, .date = "2025-03-31", .cents = 1});
    const qint64 april = add({.account = checking, .date = "2025-04-01", .cents = 2});
    RegisterBalances balances;
    RegisterFilters filters = RegisterFilters::initial();
    filters.dateOption = DateOption::thisMonth;
    EXPECT_EQ(
        ids(loadRegister(*store, {.accountID = checking}, filters, balances).rows), QList<qint64> {april});
    filters.dateOption = DateOption::custom;
    // The ends are swapped to 2025-03-01 through 2025-03-31, and the row of the 31st shows that
    // the last day is included. Taken as written, the range would match nothing.
    filters.customFrom = QDate(2025, 3, 31);
    filters.customTo = QDate(2025, 3, 1); // backwards is the same range
    EXPECT_EQ(
        ids(loadRegister(*store, {.accountID = checking}, filters, balances).rows), QList<qint64> {march});
}

// The four rows take one case each: open on the statement day, already reconciled, dated a day
// after the statement, and cleared but not reconciled. Only the first and last stay, newest first.
TEST_F(RegisterLoadTest, ReconcilingShowsOnlyUnreconciledRowsUpToTheStatement)
{
    const qint64 open = add({.account = checking, .date = "2025-03-31", .cents = 1});
    add({.account = checking, .date = "2025-03-30", .cents = 2, .cleared = "X"});
    add({.account = checking, .date = "2025-04-01", .cents = 3});
    const qint64 cleared = add({.account = checking, .date = "2025-03-01", .cents = 4, .cleared = "*"});
    RegisterBalances balances;
    const RegisterSource source {
        .accountID = checking, .reconciling = ReconcileSession {checking, "2025-03-31", 0}};
    EXPECT_EQ(ids(loadRegister(*store, source, RegisterFilters::initial(), balances).rows),
        (QList<qint64> {open, cleared}));
}

// A path of Food also takes in Food:Out, so a parent category covers those below it.
TEST_F(RegisterLoadTest, TheDrillPathNarrowsTheRows)
{
    const qint64 food = add({.account = checking, .date = "2025-04-01", .cents = 1, .category = "Food:Out"});
    add({.account = checking, .date = "2025-04-02", .cents = 2, .category = "Auto"});
    RegisterBalances balances;
    EXPECT_EQ(ids(loadRegister(*store, {.accountID = checking, .categoryPath = {"Food"}},
                  RegisterFilters::initial(), balances)
                      .rows),
        QList<qint64> {food});
}

// showsOccurrences decides from the source and filters alone, so account 1 need not exist.
// Filtering by payments still allows occurrences, while filtering by transfers or by status does
// not.
TEST_F(RegisterLoadTest, OccurrencesAreListedOnlyWhenNothingNarrowsTheRegister)
{
    const RegisterFilters plain = RegisterFilters::initial();
    EXPECT_TRUE(showsOccurrences({.accountID = 1}, plain));
    EXPECT_FALSE(showsOccurrences({}, plain));
    EXPECT_FALSE(showsOccurrences({.accountID = 1, .search = "x"}, plain));
    EXPECT_FALSE(showsOccurrences({.accountID = 1, .categoryPath = {"Food"}}, plain));
    // An empty session is enough to hide them: what counts is that a reconciliation is present,
    // not its dates.
    EXPECT_FALSE(showsOccurrences({.accountID = 1, .reconciling = ReconcileSession {}}, plain));
    RegisterFilters status = plain;
    status.status = StatusFilter::notCleared;
    EXPECT_FALSE(showsOccurrences({.accountID = 1}, status));
    RegisterFilters transfers = plain;
    transfers.type = TxnTypeFilter::transfers;
    EXPECT_FALSE(showsOccurrences({.accountID = 1}, transfers));
    RegisterFilters payments = plain;
    payments.type = TxnTypeFilter::payments;
    EXPECT_TRUE(showsOccurrences({.accountID = 1}, payments));

    const DayBounds april {QStringLiteral("2025-04-01"), QStringLiteral("2025-04-30")};
    // Sets the date and amount that the cases vary, with a negative id like those of the
    // occurrences a load adds.
    const auto occurrence = [](const QString& date, qint64 cents) {
        Txn row;
        row.id = -1;
        row.date = date;
        row.amountCents = cents;
        return row;
    };
    EXPECT_TRUE(keepsOccurrence(occurrence("2025-04-01", -1), april, TxnTypeFilter::any));
    EXPECT_TRUE(keepsOccurrence(occurrence("2025-04-30", -1), april, TxnTypeFilter::any));
    EXPECT_FALSE(keepsOccurrence(occurrence("2025-03-31", -1), april, TxnTypeFilter::any));
    EXPECT_FALSE(keepsOccurrence(occurrence("2025-05-01", -1), april, TxnTypeFilter::any));
    // Empty bounds set no limit on the date, which leaves the type filter alone to decide. Zero
    // cents is neither a payment nor a deposit and passes only when any type is allowed.
    EXPECT_TRUE(keepsOccurrence(occurrence("2025-04-10", -1), {}, TxnTypeFilter::payments));
    EXPECT_FALSE(keepsOccurrence(occurrence("2025-04-10", 0), {}, TxnTypeFilter::payments));
    EXPECT_FALSE(keepsOccurrence(occurrence("2025-04-10", 0), {}, TxnTypeFilter::deposits));
    EXPECT_TRUE(keepsOccurrence(occurrence("2025-04-10", 0), {}, TxnTypeFilter::any));
}

TEST_F(RegisterLoadTest, OccurrencesFollowTheStoredRowsWithTheirSeries)
{
    test::ScratchSettings settings;
    const qint64 stored = add({.account = checking, .date = "2025-04-10", .cents = -100});
    // A payment on the 20th and a deposit on the 1st of every month, none done yet.
    const auto series = [&](qint64 id, qint64 cents, const QString& start, int day) {
        // Each arg call fills the lowest number still open, so the calls must follow the order of
        // the placeholders. %1 occurs twice, which gives schedule 4 the payee Series 4.
        sql(QStringLiteral(
            "INSERT INTO scheduled(id, account_id, payee, category, amount_cents, splits_json, "
            "freq, day_of_month, weekday, start_date, done_count) "
            "VALUES (%1, %2, 'Series %1', '', %3, '[]', 'Monthly', %4, 2, '%5', 0)")
                .arg(id)
                .arg(checking)
                .arg(cents)
                .arg(day)
                .arg(start));
    };
    series(4, -500, "2025-04-20", 20);
    series(5, 800, "2025-05-01", 1);
    store->reload();

    RegisterBalances balances;
    RegisterFilters filters = RegisterFilters::initial();
    RegisterLoad load = loadRegister(*store, {.accountID = checking}, filters, balances);
    // Today is 2025-04-15: 45 days reach 2025-05-30.
    ASSERT_EQ(load.rows.size(), 4);
    EXPECT_EQ(load.rows.id(0), stored);
    // Occurrences come series by series, so 2025-05-20 of series 4 stands before 2025-05-01 of
    // series 5. The middle number counts from 0 within a series. The next deposit, on 2025-06-01,
    // lies past the look-ahead.
    const QList<std::pair<QString, GhostRef>> expected {{"2025-04-20", {4, 0, QDate(2025, 4, 20)}},
        {"2025-05-20", {4, 1, QDate(2025, 5, 20)}}, {"2025-05-01", {5, 0, QDate(2025, 5, 1)}}};
    for (qsizetype row = 1; row < load.rows.size(); ++row) {
        const Txn txn = load.rows.txn(row);
        // Negative ids cannot be mistaken for the stored row's, and they are the keys that lead
        // from a row to its entry in ghosts.
        EXPECT_LT(txn.id, 0);
        EXPECT_EQ(txn.cleared, "S");
        EXPECT_EQ(txn.date, expected.at(row - 1).first);
        EXPECT_EQ(load.ghosts.value(txn.id), expected.at(row - 1).second);
    }
    EXPECT_EQ(load.ghosts.size(), 3);

    // The look-ahead of the settings, the type filter and the date range decide which are shown.
    AppSettings::setValue(QStringLiteral("scheduleLookaheadDays"), 10);
    // Ten days reach 2025-04-25, which leaves just the payment of the 20th.
    EXPECT_EQ(loadRegister(*store, {.accountID = checking}, filters, balances).ghosts.size(), 1);
    AppSettings::setValue(QStringLiteral("scheduleLookaheadDays"), 45);
    filters.type = TxnTypeFilter::deposits;
    load = loadRegister(*store, {.accountID = checking}, filters, balances);
    // The stored row of -100 is filtered out as well, so the only id left is the single key in
    // ghosts.
    EXPECT_EQ(ids(load.rows), QList<qint64> {load.ghosts.keys().value(0)});
    EXPECT_EQ(load.ghosts.value(load.rows.id(0)).scheduleID, 5);
    filters = RegisterFilters::initial();
    filters.dateOption = DateOption::thisMonth;
    EXPECT_EQ(loadRegister(*store, {.accountID = checking}, filters, balances).ghosts.size(), 1);

    // Nothing narrows the register of all accounts or a search with them.
    EXPECT_TRUE(loadRegister(*store, {}, RegisterFilters::initial(), balances).ghosts.isEmpty());
    load = loadRegister(
        *store, {.accountID = checking, .search = "Series"}, RegisterFilters::initial(), balances);
    EXPECT_TRUE(load.ghosts.isEmpty());
    // The word would match the payees of both series, but a search lists no occurrences, and the
    // stored row has no such text.
    EXPECT_TRUE(load.rows.isEmpty());
}

TEST_F(RegisterLoadTest, CompactRowsSortAsTheFullRowsDo)
{
    const char* payees[] = {"acme", "Zed", "", "ACME", "bolt", "Acme"};
    for (int i = 0; i < 6; ++i) {
        // The data is full of ties: two rows to a day, amounts that repeat after three, and payees
        // differing only in case. The check numbers 0 to 35 in steps of 7 sort differently as text
        // and as numbers.
        add({.account = checking,
            .date = QStringLiteral("2025-04-0%1").arg(1 + i / 2),
            .cents = -100 * (i % 3),
            .payee = payees[i],
            .transfer = i == 4 ? "Savings" : "",
            .check = QString::number(i * 7),
            .splitCount = i == 5 ? 1 : 0});
    }
    const RegisterQuery query {.accountID = checking};
    const RegisterRows rows = registerRows(*store, query);
    const QList<Txn> txns = transactions(*store, query);
    for (RegisterSort key : {RegisterSort::date, RegisterSort::check, RegisterSort::payee,
             RegisterSort::category, RegisterSort::transfer, RegisterSort::amount}) {
        // registerOrder returns positions, not ids. They can be compared because both lists come
        // from the same query and hold the same transaction at each position.
        for (bool ascending : {true, false})
            EXPECT_EQ(registerOrder(rows, key, ascending), registerOrder(txns, key, ascending));
    }
}

TEST_F(RegisterLoadTest, TheFutureLineSitsUnderTheLastRowOnItsSideInDateOrderOnly)
{
    for (const char* date : {"2025-04-10", "2025-04-15", "2025-04-16", "2025-04-20"})
        add({.account = checking, .date = date, .cents = 1});
    const RegisterRows rows = registerRows(*store, {.accountID = checking});
    const QString today = "2025-04-15";
    const QList<qsizetype> newestFirst = registerOrder(rows, RegisterSort::date, false);
    // Newest first: under the last future row, so today's row is below the line.
    EXPECT_EQ(futureBreakAfter(rows, newestFirst, RegisterSort::date, today), rows.id(newestFirst.at(1)));
    const QList<qsizetype> oldestFirst = registerOrder(rows, RegisterSort::date, true);
    // Oldest first, the days run 10, 15, 16, 20, so the line follows today's row, at position 1.
    EXPECT_EQ(futureBreakAfter(rows, oldestFirst, RegisterSort::date, today), rows.id(oldestFirst.at(1)));
    EXPECT_EQ(
        futureBreakAfter(rows, registerOrder(rows, RegisterSort::payee, true), RegisterSort::payee, today),
        std::nullopt);
    // A line needs a row on both sides. With today in 2030 no row is in the future, and a list
    // holding just the row of the 20th has nothing else.
    EXPECT_EQ(futureBreakAfter(rows, newestFirst, RegisterSort::date, "2030-01-01"), std::nullopt);
    EXPECT_EQ(futureBreakAfter(rows, {newestFirst.first()}, RegisterSort::date, today), std::nullopt);
}

} // namespace
