/*
 * Checks report lines, the lists offered for filtering and account balances against small ledgers
 * whose results can be worked out by hand. Each test writes rows straight into the store's
 * database, calls the query functions on the store and compares what comes back. The balance tests
 * also depend on whether the store has been reloaded since the last row was written, because that
 * decides which way the sums are made. The last test reads one book twice, outside and inside a
 * transaction, and expects equal results.
 */
#include "reports/ReportQueries.h"

#include "database/Database.h"
#include "reports/ReportFilters.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

// Fixes today at 2024-05-15, the day the store's summed balances stand for after a reload, and
// holds the two helpers the line tests start from.
class ReportQueries : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    // Starting point without a date limit, so a test narrows just the filter it is about.
    static ReportConfig allDates()
    {
        ReportConfig config = ReportConfig::forType(ReportType::categorySummary);
        config.setDateOption(DateOption::all);
        return config;
    }
    // Ids are sorted so tests need not care about reading order; expected lists can then be
    // written in the order the rows were added. A transaction with several split lines would
    // appear once for each line.
    QList<qint64> txnIDs(const ReportConfig& config)
    {
        const ReportLineList lines = reportLines(*store, config);
        QList<qint64> ids;
        for (qsizetype i = 0; i < lines.size(); ++i)
            ids << lines.packed(i).txnID;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

// Of the six rows written, three become lines: the plain transaction and two split lines. The
// transfer, the transfer line and the split transaction itself do not.
TEST_F(ReportQueries, LinesAreUnsplitTransactionsAndSplitLinesWithoutTransfers)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    makeAccount("Savings", "savings");
    const qint64 plain = test::addRow(db,
        {.account = checking,
            .date = "2024-05-02",
            .cents = -1200,
            .payee = "Cafe",
            .memo = "lunch",
            .category = "Food",
            .tag = "work"});
    test::addRow(db, {.account = checking, .date = "2024-05-03", .cents = -5000, .transfer = "Savings"});
    const qint64 split = test::addRow(db,
        {.account = checking,
            .date = "2024-05-04",
            .cents = -9000,
            .payee = "Market",
            .memo = "weekly",
            .splitCount = 3});
    // This line has no memo and must show the transaction's "weekly"; the next has "soap" and must
    // keep it.
    test::addSplit(db, {.txn = split, .cents = -3000, .category = "Food"});
    test::addSplit(db, {.txn = split, .cents = -1000, .category = "Home", .memo = "soap", .tag = "house"});
    test::addSplit(db, {.txn = split, .cents = -5000, .transfer = "Savings"});

    const ReportLineList lines = reportLines(*store, allDates());
    // Checked with ASSERT because the lines are read by index from here on.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0),
        (ReportLine {1, plain, "2024-05-02", checking, "Checking", "Cafe", "Food", "work", -1200, "lunch"}));
    // Split lines follow the unsplit ones; their order among themselves is the database's.
    QList<ReportLine> splits = {lines.at(1), lines.at(2)};
    // Sorting by amount fixes which line is which: -3000 (Food) comes before -1000 (Home).
    std::sort(splits.begin(), splits.end(),
        [](const ReportLine& a, const ReportLine& b) { return a.cents < b.cents; });
    EXPECT_EQ(splits.at(0).category, "Food");
    EXPECT_EQ(splits.at(0).memo, "weekly");
    EXPECT_EQ(splits.at(0).payee, "Market");
    EXPECT_EQ(splits.at(1).memo, "soap");
    EXPECT_EQ(splits.at(1).tag, "house");
    // Ids are taken from the lines as read, not from the sorted copy: they count from 1 across
    // unsplit and split lines alike.
    EXPECT_EQ(QList<qint64>({lines.at(1).id, lines.at(2).id}), QList<qint64>({2, 3}));
    EXPECT_EQ(lines.at(0).displayDate(), "05/02/24");
}

TEST_F(ReportQueries, AccountsDatesPayeesCategoriesAndTagsFilter)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    const qint64 hidden = makeAccount("Hidden");
    sql(QStringLiteral("UPDATE accounts SET hide_reports = 1 WHERE id = %1").arg(hidden));
    // "SHOP" here and "Shop" in the next row differ in case only, to show that payees are matched
    // exactly.
    const qint64 april
        = test::addRow(db, {.account = checking, .date = "2024-04-30", .cents = -100, .payee = "SHOP"});
    const qint64 food = test::addRow(db,
        {.account = checking,
            .date = "2024-05-01",
            .cents = -200,
            .payee = "Shop",
            .category = "Food",
            .tag = "work, Home"});
    // The tag text has stray spaces around the comma and capitals, yet it must count as the two
    // tags travel and work.
    const qint64 groceries = test::addRow(db,
        {.account = checking,
            .date = "2024-05-02",
            .cents = -300,
            .category = "Food:Groceries",
            .tag = "travel ,WORK"});
    // "Foodstuff" begins with "Food" but is no subcategory of it, and "food" below differs in
    // case; the category filter must take neither.
    const qint64 foodstuff = test::addRow(
        db, {.account = checking, .date = "2024-05-03", .cents = -400, .category = "Foodstuff"});
    const qint64 lowerFood
        = test::addRow(db, {.account = checking, .date = "2024-05-04", .cents = -500, .category = "food"});
    const qint64 secret = test::addRow(db, {.account = hidden, .date = "2024-05-05", .cents = -600});

    ReportConfig config = allDates();
    EXPECT_EQ(txnIDs(config), (QList<qint64> {april, food, groceries, foodstuff, lowerFood}));
    config.includeHidden = true;
    EXPECT_EQ(txnIDs(config).size(), 6);
    config.includeHidden = false;
    // Naming an account brings in its rows even though it is hidden and includeHidden is false.
    config.accountIDs = QList<qint64> {hidden};
    EXPECT_EQ(txnIDs(config), QList<qint64> {secret});
    // An empty list means no account at all, while no list, as after the reset below, means every
    // account not hidden.
    config.accountIDs = QList<qint64>();
    EXPECT_TRUE(txnIDs(config).isEmpty());
    config.accountIDs.reset();

    // The dates are given the wrong way round. They must be swapped, with both days included, so
    // the rows of May 1 and May 2 are found.
    ReportConfig dated = config;
    dated.setDateOption(DateOption::custom);
    dated.customFrom = "2024-05-02";
    dated.customTo = "2024-05-01";
    EXPECT_EQ(txnIDs(dated), (QList<qint64> {food, groceries}));

    ReportConfig payees = config;
    payees.payees = {"SHOP"};
    EXPECT_EQ(txnIDs(payees), QList<qint64> {april});

    // Choosing a category takes its subcategories too, here "Food:Groceries".
    ReportConfig categories = config;
    categories.categories = {"Food"};
    EXPECT_EQ(txnIDs(categories), (QList<qint64> {food, groceries}));

    ReportConfig tags = config;
    // One matching tag is enough at first: the Food row has work and the Groceries row has both.
    // With tagMatchAll both tags are needed, which leaves the Groceries row alone.
    tags.tags = {"Travel", "Work"};
    EXPECT_EQ(txnIDs(tags), (QList<qint64> {food, groceries}));
    tags.tagMatchAll = true;
    EXPECT_EQ(txnIDs(tags), QList<qint64> {groceries});
}

TEST_F(ReportQueries, ListsOfAccountsCategoriesTagsAndPayees)
{
    Database& db = *store->db();
    const qint64 card = makeAccount("visa", "creditCard");
    // A kind the program does not know must be read as cash rather than dropping the account.
    const qint64 odd = makeAccount("Old", "spaceship");
    sql("UPDATE accounts SET hide_reports = 1 WHERE name = 'Old'");
    sql("INSERT INTO categories(name, is_tax, tax_form) VALUES ('medical', 1, 'Schedule A'), ('Auto', 0, "
        "'')");
    test::addRow(
        db, {.account = card, .date = "2024-05-01", .cents = -1, .payee = "beta", .tag = "Food, travel"});
    test::addRow(db, {.account = card, .date = "2024-05-01", .cents = -1, .payee = "Alpha", .tag = "food"});
    const qint64 split
        = test::addRow(db, {.account = card, .date = "2024-05-01", .cents = -1, .splitCount = 1});
    // The blank piece before the comma must not become a tag; "Zoo" is listed without its spaces,
    // and tags of split lines count like those of transactions.
    test::addSplit(db, {.txn = split, .cents = -1, .tag = " , Zoo "});

    // Hidden accounts are listed as well, marked by the last field, and the order is by name, not
    // by id.
    EXPECT_EQ(reportAccounts(*store),
        (QList<ReportAccount> {
            {odd, "Old", AccountKind::cash, true}, {card, "visa", AccountKind::creditCard, false}}));
    EXPECT_EQ(reportCategories(*store),
        (QList<ReportCategory> {{"Auto", false, ""}, {"medical", true, "Schedule A"}}));
    const QStringList tags = reportTags(*store);
    ASSERT_EQ(tags.size(), 4);
    // Tags that differ only in case are both kept, and their order between themselves is left
    // open. "travel" before "Zoo" shows that the sorting ignores case.
    EXPECT_EQ(QSet<QString>(tags.begin(), tags.begin() + 2), (QSet<QString> {"Food", "food"}));
    EXPECT_EQ(tags.mid(2), (QStringList {"travel", "Zoo"}));
    EXPECT_EQ(reportPayees(*store), (QStringList {"Alpha", "beta"}));
}

// An investment account is worth its latest valuation up to the day, so its 999999 row must not
// show. Other accounts add up their rows, transfers included: 10000 - 2500 = 7500. Accounts with
// nothing up to the day are absent rather than zero.
TEST_F(ReportQueries, BalancesOnADay)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    makeAccount("Empty");
    test::addRow(db, {.account = checking, .date = "2024-01-31", .cents = 10000});
    test::addRow(db, {.account = checking, .date = "2024-02-15", .cents = -2500, .transfer = "Brokerage"});
    test::addRow(db, {.account = checking, .date = "2024-02-16", .cents = -1});
    test::addRow(db, {.account = brokerage, .date = "2024-02-01", .cents = 999999});
    // Two valuations share 2024-01-31; the one entered last, 600, is expected to win.
    sql(QStringLiteral(
        "INSERT INTO valuations(account_id, date, value_cents) VALUES (%1, '2024-01-31', 500), "
        "(%1, '2024-02-29', 700), (%1, '2024-01-31', 600)")
            .arg(brokerage));

    EXPECT_EQ(
        balancesAsOf(*store, "2024-02-15"), (QHash<qint64, qint64> {{checking, 7500}, {brokerage, 600}}));
    EXPECT_EQ(balancesAsOf(*store, "2024-01-30"), (QHash<qint64, qint64> {}));
    EXPECT_EQ(
        balancesAsOf(*store, "2024-03-01"), (QHash<qint64, qint64> {{checking, 7499}, {brokerage, 700}}));
}

// Near the store's day the balances come from its summed balances and the rows in between: the
// same figures as the full pass, before and after that day, for future-dated rows, an account
// whose rows all come later, and a valued account; a change the store has not reloaded since
// sends the sums back to the full pass.
TEST_F(ReportQueries, BalancesNearTheStoreDayAgreeWithTheWholeTable)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    const qint64 later = makeAccount("Later");
    const qint64 old = makeAccount("Old");
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    for (const auto& [date, cents] :
        QList<std::pair<QString, qint64>> {{"2024-04-20", 10000}, {"2024-05-10", -2000}, {"2024-05-15", -300},
            {"2024-05-16", -50}, {"2024-05-31", 700}, {"2024-06-05", -1000}})
        test::addRow(db, {.account = checking, .date = date, .cents = cents});
    test::addRow(db, {.account = later, .date = "2024-06-01", .cents = 400});
    test::addRow(db, {.account = old, .date = "2023-01-01", .cents = 5});
    test::addRow(db, {.account = brokerage, .date = "2024-05-02", .cents = 999999});
    sql(QStringLiteral("INSERT INTO valuations(account_id, date, value_cents) VALUES (%1, '2024-05-01', 900)")
            .arg(brokerage));
    // Gives the store its summed balances for the clock's day; the check below makes sure the
    // cases really start from them.
    store->reload();
    ASSERT_EQ(store->balancesDay(), QString("2024-05-15"));

    // Checking stands at 7700 on the store's day. Going back to May 14 takes out the -300 and
    // gives 8000; going on to May 31 adds -50 and 700 and gives 8350. The brokerage first appears
    // with its valuation of May 1.
    const struct {
        const char* day;
        QHash<qint64, qint64> balances;
    } cases[] = {
        {"2024-04-30", {{checking, 10000}, {old, 5}}},
        {"2024-05-14", {{checking, 8000}, {old, 5}, {brokerage, 900}}},
        {"2024-05-15", {{checking, 7700}, {old, 5}, {brokerage, 900}}},
        {"2024-05-31", {{checking, 8350}, {old, 5}, {brokerage, 900}}},
        {"2024-06-30", {{checking, 7350}, {later, 400}, {old, 5}, {brokerage, 900}}},
        {"2023-06-30", {{old, 5}}},
    };
    QStringList days;
    for (const auto& entry : cases) {
        EXPECT_EQ(balancesAsOf(*store, QString(entry.day)), entry.balances) << entry.day;
        days << entry.day;
    }
    // Asking for several days at once must give the same figures in the order asked, even with an
    // earlier day at the end.
    const QList<QHash<qint64, qint64>> together = balancesAsOf(*store, days);
    for (qsizetype i = 0; i < days.size(); ++i)
        EXPECT_EQ(together.at(i), cases[i].balances) << cases[i].day;

    // The new row makes the store's sums stale until a reload, so balancesDay is empty, yet the
    // answer must include the extra cent: 8000 + 1.
    test::addRow(db, {.account = checking, .date = "2024-05-01", .cents = 1});
    EXPECT_FALSE(store->balancesDay());
    EXPECT_EQ(balancesAsOf(*store, "2024-05-14").value(checking), 8001);
}

TEST_F(ReportQueries, FailuresAndNoFile)
{
    makeAccount("Checking");
    // A lost splits table must leave an error that names it, whereas a lost categories table must
    // give an empty list and no error.
    sql("DROP TABLE splits");
    reportLines(*store, allDates());
    EXPECT_TRUE(store->errorMessage().value_or("").contains("splits"));
    // Cleared so that the check after reportCategories sees only what that call leaves behind.
    store->setErrorMessage(std::nullopt);
    sql("DROP TABLE categories");
    EXPECT_TRUE(reportCategories(*store).isEmpty());
    EXPECT_FALSE(store->errorMessage());

    ReportConfig chosen = allDates();
    chosen.accountIDs = QList<qint64> {4, 5};
    // Without a database the queries give empty results and report no error. Accounts chosen in
    // the config still come back as chosen, since they need no lookup.
    store->setDatabase(nullptr);
    EXPECT_TRUE(reportLines(*store, allDates()).isEmpty());
    EXPECT_TRUE(reportAccounts(*store).isEmpty());
    EXPECT_EQ(reportAccountIDs(*store, chosen), (QSet<qint64> {4, 5}));
    EXPECT_TRUE(reportAccountIDs(*store, allDates()).isEmpty());
    EXPECT_TRUE(balancesAsOf(*store, "2024-01-01").isEmpty());
    EXPECT_FALSE(store->errorMessage());
}

} // namespace

// A book whose ids lie far enough apart is read in ranges on several connections; lines and
// items must come as one pass on the store's own connection gives them (here inside a
// transaction, where no other connection may read).
TEST_F(ReportQueries, ABookReadInRangesGivesTheLinesAndItemsOfOnePass)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Card", "creditCard");
    const QStringList categories = {"Food", "Food:Dining", "", "Salary", "Home"};
    Database::Transaction writing(db);
    for (int i = 0; i < 90; ++i) {
        // Ids run from 7 to 205686 in steps of 2311, which spreads 90 rows over a wide span.
        const qint64 id = 7 + qint64(i) * 2311;
        // Every sixth transaction is split in two, 15 in all; the other 75 are unsplit.
        const int splits = i % 6 == 0 ? 2 : 0;
        db.run("INSERT INTO transactions(id, account_id, date, amount_cents, payee, memo, category, tag, "
               "transfer_account, split_count) VALUES (?,?,?,?,?,?,?,?,?,?)",
            {id, i % 4 == 0 ? card : checking,
                QStringLiteral("2023-%1-%2")
                    .arg(1 + i % 12, 2, 10, QChar('0'))
                    .arg(1 + i % 28, 2, 10, QChar('0')),
                -100 * (i + 1), QStringLiteral("Payee %1").arg(i % 9),
                i % 5 == 0 ? QString() : QStringLiteral("memo %1").arg(i),
                categories.at(i % categories.size()), i % 3 == 0 ? QStringLiteral("a, b") : QString(),
                i % 11 == 0 ? QStringLiteral("Card") : QString(), splits});
        for (int split = 0; split < splits; ++split) {
            // Line ids fall as transaction ids rise, from 199986 down to below zero, so following
            // line ids gives the reverse of following transactions.
            db.run("INSERT INTO splits(id, txn_id, category, tag, transfer_account, memo, amount_cents) "
                   "VALUES (?,?,?,?,?,?,?)",
                {qint64(200000) - id * 2 - split, id, categories.at((i + split) % categories.size()),
                    QStringLiteral("t%1").arg(split),
                    split == 1 && i % 12 == 0 ? QStringLiteral("Card") : QString(),
                    split == 0 ? QString() : QStringLiteral("own"), qint64(-7 * (split + 1))});
        }
    }
    // Must come before the first reading: other connections see committed rows only, and an open
    // transaction would keep the reading to one pass.
    writing.commit();
    // Day and category arrive as byte views, so they are copied into a string before the callback
    // returns.
    const auto items = [this] {
        QStringList seen;
        EXPECT_TRUE(scanReportItems(*store, std::nullopt, std::nullopt, std::nullopt,
            [&seen](QByteArrayView day, QByteArrayView category, qint64 cents) {
                seen << QString::fromUtf8(day) + '|' + QString::fromUtf8(category) + '|'
                        + QString::number(cents);
            }));
        return seen;
    };

    // Both readings in ranges have to be taken before BEGIN, which forces the one-pass way for the
    // two that follow.
    const QList<ReportLine> ranged = reportLines(*store, allDates()).toList();
    const QStringList rangedItems = items();
    db.exec("BEGIN;");
    const QList<ReportLine> onePass = reportLines(*store, allDates()).toList();
    const QStringList onePassItems = items();
    db.exec("ROLLBACK;");
    // Of 75 unsplit transactions, 7 are transfers (multiples of 11 that are not multiples of 6),
    // leaving 68. Of 30 split lines, 8 are transfers (the second line where i divides by 12),
    // leaving 22.
    EXPECT_EQ(onePass.size(), 68 + 22); // unsplit lines, then split lines without transfers
    EXPECT_EQ(ranged, onePass);
    EXPECT_EQ(rangedItems.size(), onePass.size());
    EXPECT_EQ(rangedItems, onePassItems);
}
