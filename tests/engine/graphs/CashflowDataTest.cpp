/*
 * Checks how the cashflow graphs turn transactions into monthly bars, series names, totals and a
 * breakdown. The fixture writes a small book straight into the database, reloads the store and
 * builds a graph for a kind, range and scope; the tests then compare the result with sums worked
 * out by hand. One test instead asks for graphs at hand while their months are read in the
 * background, and the last one holds a generated book against plain SQL. The remaining tests call
 * the static helpers with plain values and need no book. Amounts are cents, and spending is stored
 * negative but drawn positive.
 */
#include "graphs/CashflowData.h"

#include "database/BesideReading.h"

#include "book/BookGenerator.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"

#include <QSignalSpy>

#include <QMap>

#include <limits>

using namespace vesmor;

namespace {

// A book on 15 March 2024 with a small category list: Food and Home (spending), Salary (income)
// with a spending subcategory, Gifts (income) and an unlisted path below it.
class CashflowDataTest : public test::StoreFixture {
protected:
    // Today is fixed, so a range of one year starts on 15 March 2023 and a row dated 16 March 2024
    // lies in the future.
    test::FixedClock clock {QDateTime(QDate(2024, 3, 15), QTime(12, 0))};

    void SetUp() override
    {
        // The base comes first, since sql() and the store used below belong to it.
        StoreFixture::SetUp();
        // Whatever categories the book already has are removed, because tests count on paths such
        // as Travel:Air being unlisted with no listed ancestor.
        sql("DELETE FROM categories");
        for (const auto& [name, income] : std::initializer_list<std::pair<const char*, int>> {
                 {"Food", 0}, {"Food:Groceries", 0}, {"Home", 0}, {"Salary", 1}, {"Salary:Fees", 0},
                 {"Gifts", 1}}) {
            store->db()->run("INSERT INTO categories(name, is_income) VALUES (?, ?)", {name, income});
        }
        checking = makeAccount("Checking");
    }

    // Tests write rows directly through the database, so the store is reloaded before each build.
    // The defaults, one year and banking, are what most tests here rely on without saying so.
    CashflowData build(GraphKind kind, GraphRange range = GraphRange::oneYear,
        ScopeChoice scope = ScopeChoice::banking)
    {
        store->reload();
        return Cashflow::build(*store, {kind, range, scope});
    }

    // A split transaction of `lines` (category, cents), optionally one line a transfer.
    void splitTxn(qint64 account, const QString& date, const QList<std::pair<QString, qint64>>& lines,
        const QString& transferLine = {})
    {
        // The parent's amount is the sum of its lines, transfer line included: -2000, -3000 and
        // -1000 give a parent of -6000.
        qint64 sum = 0;
        for (const auto& line : lines)
            sum += line.second;
        // The parent gets no category of its own; a split_count above zero marks it as split. The
        // returned id ties the lines to it.
        const qint64 id = store->db()->run(
            "INSERT INTO transactions(account_id, date, amount_cents, split_count) VALUES (?, ?, ?, ?)",
            {account, date, sum, qint64(lines.size())});
        for (const auto& [category, cents] : lines) {
            // A line is a transfer when its name equals transferLine; the name then goes into
            // transfer_account and the category stays empty. The check for an empty transferLine
            // keeps a line without a category from being taken for a transfer.
            const bool transfer = !transferLine.isEmpty() && category == transferLine;
            store->db()->run(
                "INSERT INTO splits(txn_id, category, transfer_account, amount_cents) VALUES (?, ?, ?, ?)",
                {id, transfer ? QString() : category, transfer ? category : QString(), cents});
        }
    }

    // A series without a bar in the month is missing from the map rather than zero, so comparing
    // whole maps also shows that no unexpected series was drawn. Bars are matched by the first day
    // of their month.
    static QMap<QString, qint64> barsOf(const CashflowData& data, const QDate& month)
    {
        QMap<QString, qint64> result;
        for (const CashflowBar& bar : data.bars) {
            if (bar.month == month)
                result.insert(bar.series, bar.cents);
        }
        return result;
    }

    static QMap<QString, qint64> breakdownOf(const CashflowData& data)
    {
        QMap<QString, qint64> result;
        for (const CashflowRow& row : data.breakdown)
            result.insert(row.name, row.cents);
        return result;
    }

    // Set anew in SetUp(), as the id is known only once the account has been inserted.
    qint64 checking = 0;
    const QDate march {2024, 3, 1};
    const QDate february {2024, 2, 1};
};

// Covers how a path is given to a series and how its sign is decided: empty levels are skipped, a
// listed path follows its own flag even below an income parent, and an unlisted one follows its
// nearest listed ancestor or else counts as spending.
TEST_F(CashflowDataTest, ExpensesCountSpendingByTopLevelWithRefundsAgainstIt)
{
    makeTxn(checking, "2024-03-02", -5000, {}, "Food:Groceries");
    makeTxn(checking, "2024-03-03", -2500, {}, ":Food");
    makeTxn(checking, "2024-03-04", 1000, {}, "Food"); // a refund
    makeTxn(checking, "2024-03-05", 3000); // a deposit without a category
    // A path of empty levels counts as uncategorized, together with the deposit above: 900 - 3000
    // = -2100.
    makeTxn(checking, "2024-03-06", -900, {}, ":");
    makeTxn(checking, "2024-03-07", 250000, {}, "Salary"); // income, never drawn
    makeTxn(checking, "2024-03-08", -700, {}, "Salary:Fees"); // listed, spending under income
    makeTxn(checking, "2024-03-09", 4000, {}, "Gifts:Aunt"); // unlisted, income by its ancestor
    makeTxn(checking, "2024-03-10", -300, {}, "Travel:Air"); // unlisted, no listed ancestor
    const CashflowData data = build(GraphKind::expenses);
    // Uncategorized comes to less than nothing, so it goes with the rest.
    const QMap<QString, qint64> expected {{"Food", 6500}, {"Other", -2100}, {"Salary", 700}, {"Travel", 300}};
    // Food is 5000 + 2500 - 1000 = 6500, the refund lowering the spending of its own series.
    EXPECT_EQ(barsOf(data, march), expected);
    // The folded part counts in the total with its sign: 6500 + 700 + 300 - 2100 = 5400.
    EXPECT_EQ(data.expenseTotal, 5400);
    EXPECT_EQ(data.incomeTotal, 0);
    EXPECT_EQ(data.months, QList<QDate> {march});
    // Kept series run from the largest sum to the smallest, and the folded one stands last
    // whatever its size.
    EXPECT_EQ(data.seriesNames, (QStringList {"Food", "Salary", "Travel", "Other"}));
    EXPECT_EQ(data.breakdown.last().name, "Other");
    EXPECT_EQ(data.breakdown.last().cents, -2100);
}

TEST_F(CashflowDataTest, IncomeCountsIncomeCategoriesOnlyUnderTheirTopLevel)
{
    makeTxn(checking, "2024-03-02", 250000, {}, "Salary");
    makeTxn(checking, "2024-03-03", 4000, {}, "Gifts:Aunt");
    makeTxn(checking, "2024-03-04", 6000); // no category: never income
    makeTxn(checking, "2024-02-04", -700, {}, "Salary:Fees"); // spending below income
    makeTxn(checking, "2024-02-05", -1000, {}, "Salary"); // income given back
    const CashflowData data = build(GraphKind::income);
    EXPECT_EQ(barsOf(data, march), (QMap<QString, qint64> {{"Salary", 250000}, {"Gifts", 4000}}));
    // A negative month is still drawn under its own name, because Salary is positive over the
    // whole range: 250000 - 1000 = 249000.
    EXPECT_EQ(barsOf(data, february), (QMap<QString, qint64> {{"Salary", -1000}}));
    // Income given back lowers the total, while the fee stays out as spending: 250000 + 4000 -
    // 1000 = 253000.
    EXPECT_EQ(data.incomeTotal, 253000);
    EXPECT_EQ(data.seriesNames, (QStringList {"Salary", "Gifts"}));
}

// This kind does not split by category, so uncategorized spending joins Food in the one Expenses
// series: 5000 + 1000 = 6000. February has no spending and therefore no Expenses bar.
TEST_F(CashflowDataTest, IncomeAndExpensesDrawTwoSeriesAtMost)
{
    makeTxn(checking, "2024-02-02", 250000, {}, "Salary");
    makeTxn(checking, "2024-03-02", 250000, {}, "Salary");
    makeTxn(checking, "2024-03-03", -5000, {}, "Food");
    makeTxn(checking, "2024-03-04", -1000);
    const CashflowData data = build(GraphKind::incomeExpenses);
    EXPECT_EQ(barsOf(data, february), (QMap<QString, qint64> {{"Income", 250000}}));
    EXPECT_EQ(barsOf(data, march), (QMap<QString, qint64> {{"Income", 250000}, {"Expenses", 6000}}));
    EXPECT_EQ(data.incomeTotal, 500000);
    EXPECT_EQ(data.expenseTotal, 6000);
    EXPECT_EQ(data.seriesNames, (QStringList {"Income", "Expenses"}));

    // Both names are given even without a single transaction, unlike the kinds drawn by category,
    // whose names come from the data.
    sql("DELETE FROM transactions");
    EXPECT_EQ(build(GraphKind::incomeExpenses).seriesNames, (QStringList {"Income", "Expenses"}));
}

TEST_F(CashflowDataTest, TheEightLargestSeriesStayTheRestIsFolded)
{
    // Nine positive categories A (900) … I (100), a zero-sum one and a negative one.
    for (int i = 0; i < 9; ++i)
        makeTxn(checking, "2024-03-02", -(900 - 100 * i), {}, QString(QChar('A' + i)));
    // Zero spends 400 in February and gets it back in March. Its sum over the range is 0, which is
    // not positive, so it is folded although February alone is.
    makeTxn(checking, "2024-02-02", -400, {}, "Zero");
    makeTxn(checking, "2024-03-02", 400, {}, "Zero");
    makeTxn(checking, "2024-02-03", 50, {}, "Refunds");
    const CashflowData data = build(GraphKind::expenses);
    EXPECT_EQ(data.seriesNames, (QStringList {"A", "B", "C", "D", "E", "F", "G", "H", "Other"}));
    // Series are picked by their sum over the whole range, but the folded bar is summed month by
    // month: I's 100 less Zero's 400 leaves -300 in March.
    EXPECT_EQ(barsOf(data, march).value("Other"), 100 - 400);
    EXPECT_EQ(barsOf(data, february), (QMap<QString, qint64> {{"Other", 400 - 50}}));
    ASSERT_EQ(data.breakdown.size(), 9);
    // The folded row covers both months, so Zero cancels out and I's 100 less the refund of 50
    // leaves 50.
    EXPECT_EQ(data.breakdown.last(), (CashflowRow {"Other", 100 - 400 + 400 - 50, true}));
    EXPECT_EQ(data.breakdown.first(), (CashflowRow {"A", 900, false}));
}

// Food comes to 300 - 500 = -200 and Home to -300, so neither is positive and none keeps its name.
TEST_F(CashflowDataTest, WithoutAPositiveSeriesEverythingIsFoldedAndACancelledMonthHasNoBar)
{
    makeTxn(checking, "2024-02-02", 500, {}, "Food");
    makeTxn(checking, "2024-03-02", -300, {}, "Food");
    makeTxn(checking, "2024-03-03", 300, {}, "Home");
    const CashflowData data = build(GraphKind::expenses);
    EXPECT_EQ(barsOf(data, march), (QMap<QString, qint64> {}));
    EXPECT_EQ(barsOf(data, february), (QMap<QString, qint64> {{"Other", -500}}));
    // March's folded sum is 300 - 300 = 0, so it has no bar, yet the month stays in the list
    // because it has transactions.
    EXPECT_EQ(data.months, (QList<QDate> {february, march}));
    EXPECT_EQ(data.breakdown, (QList<CashflowRow> {{"Other", -500, true}}));
    EXPECT_EQ(data.seriesNames, QStringList {"Other"});
}

// Nine categories reach 1000 or more but only eight are kept, so A, the smallest of them with
// 1000, is folded with Small and Smaller. As the real Other is among the kept series, the folded
// one takes the longer name.
TEST_F(CashflowDataTest, ARealCategoryCalledOtherNeverMergesWithTheFoldedRest)
{
    for (int i = 0; i < 8; ++i)
        makeTxn(checking, "2024-03-02", -(1000 + 100 * i), {}, QString(QChar('A' + i)));
    makeTxn(checking, "2024-03-02", -5000, {}, "Other:Misc");
    makeTxn(checking, "2024-03-02", -50, {}, "Small");
    makeTxn(checking, "2024-03-02", -20, {}, "Smaller");
    const CashflowData data = build(GraphKind::expenses);
    const QMap<QString, qint64> bars = barsOf(data, march);
    EXPECT_EQ(bars.value("Other"), 5000);
    EXPECT_EQ(bars.value("Other categories"), 1000 + 50 + 20);
    EXPECT_EQ(data.seriesNames.first(), "Other");
    EXPECT_EQ(data.seriesNames.last(), "Other categories");
    EXPECT_EQ(data.breakdown.first(), (CashflowRow {"Other", 5000, false}));
    EXPECT_EQ(data.breakdown.last(), (CashflowRow {"Other categories", 1070, true}));
}

// With equal sums the name decides both who is kept and in which order, so Kite, last by name, is
// folded. Without such a rule the result could change from one build to the next.
TEST_F(CashflowDataTest, EqualSumsAreOrderedByName)
{
    // Nine categories of equal spending: the eight first by name stay, in name order.
    for (const char* name : {"Kite", "Bread", "Iron", "Apple", "Hat", "Gum", "Fig", "Egg", "Dish"})
        makeTxn(checking, "2024-03-02", -500, {}, name);
    const CashflowData data = build(GraphKind::expenses);
    EXPECT_EQ(data.seriesNames,
        (QStringList {"Apple", "Bread", "Dish", "Egg", "Fig", "Gum", "Hat", "Iron", "Other"}));
    QStringList rows;
    for (const CashflowRow& row : data.breakdown)
        rows << row.name;
    EXPECT_EQ(rows, data.seriesNames);
    // A second build of the same book must compare equal as a whole, order included.
    EXPECT_EQ(build(GraphKind::expenses), data);
}

TEST_F(CashflowDataTest, TransfersHiddenAccountsOtherScopesAndFutureDaysStayOut)
{
    const qint64 savings = makeAccount("Savings", "savings");
    const qint64 house = makeAccount("House", "asset");
    const qint64 hidden = makeAccount("Hidden");
    sql("UPDATE accounts SET hide_reports = 1 WHERE name = 'Hidden'");
    // A transfer is stored as two rows, one in each account and each naming the other; neither may
    // count.
    store->db()->run("INSERT INTO transactions(account_id, date, amount_cents, transfer_account) VALUES (?, ?, ?, ?)",
        {checking, "2024-03-02", -10000, "Savings"});
    store->db()->run("INSERT INTO transactions(account_id, date, amount_cents, transfer_account) VALUES (?, ?, ?, ?)",
        {savings, "2024-03-02", 10000, "Checking"});
    // Only the Savings line is a transfer. Food and Home still count, whereas the 3000 moved would
    // otherwise turn up as spending without a category.
    splitTxn(checking, "2024-03-03", {{"Food", -2000}, {"Savings", -3000}, {"Home", -1000}}, "Savings");
    makeTxn(house, "2024-03-04", -7000, {}, "Home");
    makeTxn(hidden, "2024-03-04", -8000, {}, "Home");
    makeTxn(checking, "2024-03-16", -9000, {}, "Food"); // tomorrow
    makeTxn(checking, "2023-03-14", -6000, {}, "Food"); // a day before the year's start
    EXPECT_EQ(barsOf(build(GraphKind::expenses), march), (QMap<QString, qint64> {{"Food", 2000}, {"Home", 1000}}));
    // The wider scope adds the house's 7000 to the 1000 from the split. The hidden account stays
    // out even here, since hide_reports applies whatever the scope.
    const CashflowData all = build(GraphKind::expenses, GraphRange::all, ScopeChoice::all);
    EXPECT_EQ(barsOf(all, march), (QMap<QString, qint64> {{"Food", 2000}, {"Home", 8000}}));
    // The 6000 from 14 March 2023 is inside this range; tomorrow's 9000 is still left out.
    EXPECT_EQ(all.expenseTotal, 2000 + 8000 + 6000);
    EXPECT_EQ(build(GraphKind::incomeExpenses, GraphRange::all, ScopeChoice::all).incomeTotal, 0);
}

// The range includes its first day, so 15 March 2023 counts. It touches thirteen calendar months,
// but averages divide by the twelve whole months it spans, and only months with data are listed.
TEST_F(CashflowDataTest, OneYearRunsThirteenCalendarMonthsAndAveragesOverTwelve)
{
    makeTxn(checking, "2023-03-15", -100, {}, "Food");
    makeTxn(checking, "2024-03-15", -200, {}, "Food");
    const CashflowData year = build(GraphKind::expenses, GraphRange::oneYear);
    EXPECT_EQ(year.months, (QList<QDate> {QDate(2023, 3, 1), march}));
    EXPECT_EQ(year.monthCount, 12);
    makeTxn(checking, "2023-01-20", -300, {}, "Food");
    // For the whole book the divisor runs from the first data month to the current one, both
    // included: January 2023 to March 2024 is 15.
    EXPECT_EQ(build(GraphKind::expenses, GraphRange::all).monthCount, 15);
}

TEST_F(CashflowDataTest, AFailedReadOrSumsBeyondSixtyFourBitsGiveAnEmptyGraphAndAMessage)
{
    // One above the smallest 64-bit value, so this amount fits even with its sign turned; the -2
    // below takes the sum past the limit.
    makeTxn(checking, "2024-03-02", std::numeric_limits<qint64>::min() + 1, {}, "Food");
    makeTxn(checking, "2024-03-03", -2, {}, "Food");
    const CashflowData data = build(GraphKind::expenses);
    EXPECT_TRUE(data.bars.isEmpty());
    EXPECT_EQ(data.expenseTotal, 0);
    // The divisor comes from the range alone, so it holds even when the sums fail.
    EXPECT_EQ(data.monthCount, 12);
    EXPECT_TRUE(store->errorMessage().has_value());
}

// On a big book the months not kept are read beside the window, each scope and range by a
// reading of its own: nothing is at hand until they are in, asking again meanwhile starts no
// second reading, and the graphs then are those a reading at once gives, with a change made
// meanwhile.
TEST_F(CashflowDataTest, ABigBooksMonthsAreReadBesideTheWindow)
{
    makeTxn(checking, "2024-03-02", -5000, {}, "Food:Groceries");
    makeTxn(checking, "2023-06-03", -2500, {}, "Home");
    makeTxn(checking, "2024-03-07", 250000, {}, "Salary");
    // An old row far along the ids: a book of that many rows is read beside the window.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, {}, "Home");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    // buildAtHand() is called directly below, without the reload that build() does, so the store
    // is brought up to date here.
    store->reload();
    // Flattens bars and totals to text, keeping the order of the bars, so that two graphs can be
    // compared in one step.
    const auto described = [](const CashflowData& data) {
        QStringList all;
        for (const CashflowBar& bar : data.bars)
            all << QStringLiteral("%1 %2 %3").arg(bar.month.toString(Qt::ISODate), bar.series).arg(bar.cents);
        all << QString::number(data.expenseTotal) << QString::number(data.incomeTotal);
        return all;
    };
    // The two requests differ in range, so each needs its own reading, and two finished signals
    // are expected below.
    const CashflowRequest year {GraphKind::incomeExpenses, GraphRange::oneYear, ScopeChoice::banking};
    const CashflowRequest everything {GraphKind::expenses, GraphRange::all, ScopeChoice::banking};

    // The spy has to exist before the first request, or a reading that ends early would be missed.
    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    EXPECT_FALSE(Cashflow::buildAtHand(*store, year).has_value());
    EXPECT_FALSE(Cashflow::buildAtHand(*store, everything).has_value());
    // Asked again, the reading is waited for, or taken in when a tiny book's is over already.
    Cashflow::buildAtHand(*store, year);
    // Made after the readings started, whether or not they have finished by now.
    makeTxn(checking, "2024-03-10", -300, {}, "Home");
    // Both readings may end within one wait or in separate ones, so the count is checked before
    // each wait. A wait that times out ends the test instead of looping for ever.
    while (over.size() < 2)
        ASSERT_TRUE(over.wait(20000));
    // Both graphs are fetched before the builds at once that they are compared with, so those
    // builds cannot have supplied them.
    const std::optional<CashflowData> yearAtHand = Cashflow::buildAtHand(*store, year);
    const std::optional<CashflowData> everythingAtHand = Cashflow::buildAtHand(*store, everything);
    ASSERT_TRUE(yearAtHand.has_value());
    ASSERT_TRUE(everythingAtHand.has_value());
    EXPECT_EQ(described(*yearAtHand), described(Cashflow::build(*store, year)));
    EXPECT_EQ(described(*everythingAtHand), described(Cashflow::build(*store, everything)));
    // Includes the row added meanwhile and the one from 2010: 5000 + 2500 + 300 + 100 = 7900.
    EXPECT_EQ(everythingAtHand->expenseTotal, 7900);
    EXPECT_EQ(yearAtHand->incomeTotal, 250000);
}

// Ranges of fixed length ignore the list of data months. The year to date counts whole months
// since 1 January, at least one: 20 January gives 1 and 15 March gives 2. The full range counts
// calendar months from the first data month through today's, or 1 without data.
TEST(CashflowMonthCount, DividesByTheRangesWholeMonths)
{
    const QList<QDate> noMonths;
    const QList<QDate> fromJanuaryLastYear {QDate(2023, 1, 1), QDate(2024, 3, 1)};
    const struct {
        GraphRange range;
        QDate today;
        QList<QDate> months;
        int expected;
    } cases[] = {
        {GraphRange::threeMonths, QDate(2024, 3, 15), noMonths, 3},
        {GraphRange::threeMonths, QDate(2024, 5, 31), noMonths, 3}, // starts 29 February
        {GraphRange::sixMonths, QDate(2024, 3, 15), noMonths, 6},
        {GraphRange::oneYear, QDate(2024, 2, 29), noMonths, 12},
        {GraphRange::threeYears, QDate(2024, 3, 15), noMonths, 36},
        {GraphRange::fiveYears, QDate(2024, 3, 15), noMonths, 60},
        {GraphRange::tenYears, QDate(2024, 3, 15), noMonths, 120},
        {GraphRange::ytd, QDate(2024, 1, 20), noMonths, 1},
        {GraphRange::ytd, QDate(2024, 3, 15), noMonths, 2},
        {GraphRange::all, QDate(2024, 3, 15), noMonths, 1},
        {GraphRange::all, QDate(2024, 3, 15), fromJanuaryLastYear, 15},
        {GraphRange::all, QDate(2024, 3, 1), {QDate(2024, 3, 1)}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cashflow::monthCount(c.range, c.today, c.months), c.expected)
            << GraphRanges::title(c.range).toStdString() << " " << c.today.toString().toStdString();
}

TEST(CashflowNearestMonth, TheOwnMonthElseTheNearerDataMonthTheEarlierOnATie)
{
    const QList<QDate> months {QDate(2023, 12, 1), QDate(2024, 3, 1)};
    const auto at = [](int year, int month, int day, int hour = 0) {
        return QDateTime(QDate(year, month, day), QTime(hour, 0));
    };
    // 1 December to 1 March is 91 days, so noon of 15 January lies halfway.
    EXPECT_EQ(Cashflow::nearestMonth(months, at(2024, 3, 20)), QDate(2024, 3, 1));
    EXPECT_EQ(Cashflow::nearestMonth(months, at(2023, 12, 31)), QDate(2023, 12, 1));
    // Distance is measured to the first of each month: 40 days back to December against 51 ahead
    // to March.
    EXPECT_EQ(Cashflow::nearestMonth(months, at(2024, 1, 10)), QDate(2023, 12, 1));
    EXPECT_EQ(Cashflow::nearestMonth(months, at(2024, 2, 5)), QDate(2024, 3, 1));
    // Exactly halfway the earlier month wins; one hour later, on the next line, March is nearer.
    EXPECT_EQ(Cashflow::nearestMonth(months, at(2024, 1, 15, 12)), QDate(2023, 12, 1));
    EXPECT_EQ(Cashflow::nearestMonth(months, at(2024, 1, 15, 13)), QDate(2024, 3, 1));
    // The year counts too: December 2024 is not December 2023, so a point past the end takes the
    // last month.
    EXPECT_EQ(Cashflow::nearestMonth(months, at(2024, 12, 1)), QDate(2024, 3, 1));
    EXPECT_EQ(Cashflow::nearestMonth({}, at(2024, 3, 1)), std::nullopt);
}

TEST(CashflowAverages, TruncateTowardZeroAndSharesShowDashWithoutATotal)
{
    // 100000 / 12 is 8333.33; cutting toward zero gives income and spending of the same size the
    // same average.
    EXPECT_EQ(Cashflow::perMonth(100000, 12), 8333);
    EXPECT_EQ(Cashflow::perMonth(-100000, 12), -8333);
    // A count of zero months gives the sum itself instead of dividing by zero.
    EXPECT_EQ(Cashflow::perMonth(500, 0), 500);
    EXPECT_EQ(Cashflow::shareText(1000, 3000), "33%");
    EXPECT_EQ(Cashflow::shareText(2000, 3000), "67%");
    EXPECT_EQ(Cashflow::shareText(1000, 0), "\u2014");
    EXPECT_EQ(Cashflow::shareText(1000, -500), "-200%");
    // -0.1% rounds to zero and is shown without a minus sign.
    EXPECT_EQ(Cashflow::shareText(-1, 1000), "0%");
    // -0.5% lies halfway and rounds away from zero.
    EXPECT_EQ(Cashflow::shareText(-5, 1000), "-1%");
}

// A real category named Other keeps that name here; it is told apart from the folded rest only
// when the graph is built.
TEST(CashflowSeries, ACategoryCountsUnderItsFirstNonEmptyLevel)
{
    const struct {
        const char* category;
        const char* series;
    } cases[] = {
        {"Food", "Food"}, {"Food:Groceries", "Food"}, {":Food:Groceries", "Food"}, {"", "Uncategorized"},
        {"::", "Uncategorized"}, {"Other", "Other"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cashflow::seriesOf(c.category), c.series) << c.category;
}

// Each part stands in the key, so a change in any one of them, the revision included, gives a
// different key. An empty request stands for expenses, one year and banking.
TEST(CashflowReloadKey, JoinsKindRangeScopeAndRevision)
{
    EXPECT_EQ(Cashflow::reloadKey({GraphKind::incomeExpenses, GraphRange::ytd, ScopeChoice::all}, 7),
        "Income and Expenses|YTD|All Accounts|7");
    EXPECT_EQ(Cashflow::reloadKey({}, 0), "Expenses|1Y|All Banking & Investing|0");
}

// A generated book: one month of the graph held against the same sums in plain SQL.
class CashflowBookTest : public test::StoreFixture {
protected:
    // May 2025, the month compared, is wholly past on this day, so the SQL needs no condition to
    // leave out future rows.
    test::FixedClock clock {QDateTime(QDate(2025, 6, 30), QTime(12, 0))};

    void SetUp() override
    {
        StoreFixture::SetUp();
        // A fatal failure inside a helper only returns from that helper; the wrapper makes it end
        // the setup as well.
        ASSERT_NO_FATAL_FAILURE(openGeneratedBook({.transactions = 20000}));
    }

    // Spending (negated) or income of one month by top-level category, from SQL alone.
    QMap<QString, qint64> monthBySQL(const QString& month, bool income)
    {
        // Unsplit transactions count by their own category and split ones only through their
        // lines, so a split parent is not counted a second time. Both halves leave out transfers
        // and accounts hidden from reports.
        const QString lines = QStringLiteral(
            "SELECT t.date AS date, t.category AS category, t.amount_cents AS cents FROM transactions t "
            "JOIN accounts a ON a.id = t.account_id WHERE t.split_count = 0 AND t.transfer_account = '' "
            "AND a.hide_reports = 0 "
            "UNION ALL SELECT t.date, s.category, s.amount_cents FROM splits s JOIN transactions t ON "
            "t.id = s.txn_id JOIN accounts a ON a.id = t.account_id WHERE s.transfer_account = '' "
            "AND a.hide_reports = 0");
        // A path counts as income by its nearest listed ancestor; the generated book's paths
        // are all listed, so the path itself decides.
        const QString sql = "SELECT l.category, SUM(l.cents) FROM (" + lines
            + ") l LEFT JOIN categories c ON c.name = l.category WHERE substr(l.date, 1, 7) = ? "
              "AND COALESCE(c.is_income, 0) = ? GROUP BY l.category";
        QMap<QString, qint64> result;
        // The month is matched against the first seven characters of the date, such as 2025-05. A
        // line whose category is not listed finds no flag and counts as spending.
        const auto rows = store->db()->query<std::pair<QString, qint64>>(sql, {month, income ? 1 : 0},
            [](const Database::Row& row) { return std::pair(row.text(0), row.int64(1)); });
        // Rows come by full path, so several can belong to one series and must be added up: Food
        // and Food:Groceries both go to Food.
        for (const auto& [category, cents] : rows)
            result[Cashflow::seriesOf(category)] += income ? cents : -cents;
        return result;
    }
};

TEST_F(CashflowBookTest, OneMonthMatchesTheSumsOfPlainSQL)
{
    const QDate may(2025, 5, 1);
    for (const bool income : {false, true}) {
        SCOPED_TRACE(income ? "income" : "expenses");
        // The widest range and scope are used because the SQL limits neither accounts by type nor
        // the start of the book.
        const CashflowData data
            = Cashflow::build(*store, {income ? GraphKind::income : GraphKind::expenses, GraphRange::all,
                                          ScopeChoice::all});
        // A failed build gives an empty graph, so the error is checked before any sums are
        // compared.
        ASSERT_FALSE(store->errorMessage());
        const QMap<QString, qint64> expected = monthBySQL("2025-05", income);
        // Without any expected sums the comparison below would pass while proving nothing.
        ASSERT_FALSE(expected.isEmpty());
        qint64 expectedSum = 0;
        for (qint64 cents : expected)
            expectedSum += cents;
        qint64 drawnSum = 0;
        for (const CashflowBar& bar : data.bars) {
            if (bar.month != may)
                continue;
            drawnSum += bar.cents;
            // The folded bar has no single category to compare with, so it is checked only through
            // the month's sum, to which it was added just above.
            if (!bar.folded) {
                EXPECT_EQ(bar.cents, expected.value(bar.series)) << bar.series.toStdString();
            }
        }
        EXPECT_EQ(drawnSum, expectedSum);
    }
}

} // namespace
