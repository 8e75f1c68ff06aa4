/*
 * Checks the figures and texts shown on Home against small hand-made inputs: income slices,
 * ratios, insight and reminder texts, account lists and the calendar's day dots. Two builders make
 * category totals and accounts in memory, and the tests hand these straight to the functions they
 * check, so no store is opened. The ratio tests follow a chain: ratioFigures adds up statistics
 * and accounts, and ratioRows turns the sums into displayed values. The tests share no state and
 * can run in any order.
 */
#include "home/HomeAccounts.h"
#include "home/HomeRatios.h"

#include <limits>
#include "home/HomeStats.h"
#include "home/HomeTexts.h"
#include "home/IncomeSlices.h"
#include "home/MiniCalendar.h"

#include "schedule/CalendarData.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// The name doubles as the id, and own equals total, as for a category with nothing below it.
CatNode node(const QString& name, qint64 total)
{
    CatNode n;
    n.id = name;
    n.name = name;
    n.own = total;
    n.total = total;
    return n;
}

// Balances are signed cents: money owed is negative.
Account account(qint64 id, const QString& name, AccountKind kind, qint64 balance, bool hidden = false)
{
    Account a;
    a.id = id;
    a.name = name;
    a.kind = kind;
    a.balanceCents = balance;
    a.hideInLists = hidden;
    return a;
}

TEST(IncomeSlices, SixLargestThenTheRestAsOther)
{
    // Nine nodes, but Loss is negative and gets no slice, which leaves eight. The six largest
    // stand alone, and G and H merge into Other: 200 + 100 = 300. With Loss counted in, Other
    // would be 250.
    const QList<CatNode> eight {node("A", 800), node("B", 700), node("C", 600), node("D", 500),
        node("E", 400), node("F", 300), node("Loss", -50), node("G", 200), node("H", 100)};
    const QList<IncomeSlice> slices = incomeSlices(eight);
    ASSERT_EQ(slices.size(), 7);
    EXPECT_EQ(slices[5], (IncomeSlice {"F", 300, 5}));
    EXPECT_EQ(slices[6], (IncomeSlice {"Other", 300, 11}));

    const QList<CatNode> six {
        node("A", 6), node("B", 5), node("C", 4), node("D", 3), node("E", 2), node("F", 1)};
    // With exactly six positive nodes nothing is left over, so no Other slice is added.
    EXPECT_EQ(incomeSlices(six).size(), 6);
    EXPECT_TRUE(incomeSlices({node("Refunds", -100), node("Zero", 0)}).isEmpty());
}

// The figures are filled by position: twelve-month income, income and spending of the year to
// date, debt payments, debts, assets, savings. Reordering the fields of RatioFigures would change
// what these cases mean without a compile error.
struct RatioCase {
    const char* what;
    RatioFigures figures;
    QStringList values;
    bool savingsRateNegative;
};

TEST(HomeRatios, ValuesAndMissingDivisors)
{
    // The first case works out as 15000 / 100000 = 15.0%, 130000 / 100000 = 1.3, 50000 / 100000 =
    // 0.5, (400000 - 450000) / 400000 = -12.5% and 130000 / 600000 = 0.2. A zero divisor gives a
    // dash instead; a zero dividend over real assets still gives 0.0, as the last case shows.
    const RatioCase cases[] = {
        {"ordinary figures", {100000, 400000, 450000, 15000, 130000, 600000, 50000},
            {"15.0%", "1.3", "0.5", "-12.5%", "0.2"}, true},
        {"no income at all", {0, 0, 0, 15000, 130000, 0, 0},
            {"\u2013", "\u2013", "\u2013", "\u2013", "\u2013"}, false},
        {"spending without income", {0, 0, 4500, 0, 0, 100, 100},
            {"\u2013", "\u2013", "\u2013", "\u2013", "0.0"}, true},
    };
    for (const RatioCase& c : cases) {
        const QList<RatioRow> rows = ratioRows(c.figures);
        QStringList values;
        for (const RatioRow& row : rows)
            values << row.value;
        EXPECT_EQ(values, c.values) << c.what;
        // Row 3 is the savings rate. Its sign is kept apart from its text: the last case shows a
        // dash for want of income, yet is negative because 4500 was spent.
        EXPECT_EQ(rows[3].negative, c.savingsRateNegative) << c.what;
    }
}

TEST(HomeRatios, FiguresTakeEveryAccountBySign)
{
    HomeStats stats;
    stats.income12 = {node("Salary", 1000000), node("Refunds", -500)};
    stats.incomeYTD = {node("Salary", 400000)};
    stats.spendingYTD = {node("Food", 450000)};
    stats.debtPayments12 = 150;
    const QList<Account> accounts {account(1, "Checking", AccountKind::checking, 200000),
        account(2, "Savings", AccountKind::savings, 300000, true),
        account(3, "Overdrawn", AccountKind::checking, -20000),
        account(4, "Card", AccountKind::creditCard, -1280000),
        account(5, "House", AccountKind::asset, 100000)};
    // The sign decides the side, not the kind: the overdrawn checking account joins the card in
    // debts, 20000 + 1280000 = 1300000. Savings take 200000 + 300000, hidden account included, and
    // assets add the house for 600000. The negative refund lowers income to 999500.
    const RatioFigures figures = ratioFigures(stats, accounts);
    EXPECT_EQ(figures, (RatioFigures {999500, 400000, 450000, 150, 1300000, 600000, 500000}));
}

TEST(HomeRatios, TotalsTooLargeToHoldStayAtTheLargestValueOfTheirSign)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    HomeStats stats;
    // Each half is 2^62, so the sum is 2^63, one more than a qint64 holds. Plain addition would
    // overflow, which is undefined for signed numbers.
    stats.income12 = {node("Salary", most / 2 + 1), node("Bonus", most / 2 + 1)};
    stats.spendingYTD = {node("Food", most)};
    // The card's balance has no positive counterpart in a qint64, so merely turning it into a debt
    // already needs the limit; the loan then adds one more.
    const QList<Account> accounts {account(1, "Checking", AccountKind::checking, most),
        account(2, "Savings", AccountKind::savings, most), account(3, "Card", AccountKind::creditCard, least),
        account(4, "Loan", AccountKind::creditCard, -1)};
    const RatioFigures figures = ratioFigures(stats, accounts);
    EXPECT_EQ(figures.income12, most);
    EXPECT_EQ(figures.assets, most);
    EXPECT_EQ(figures.savings, most);
    EXPECT_EQ(figures.debts, most);
    // Nothing in this year and everything spent: what is left over is a loss, not a gain.
    const QList<RatioRow> rows = ratioRows(figures);
    const auto rate = std::find_if(
        rows.cbegin(), rows.cend(), [](const RatioRow& row) { return row.name == "Savings Rate"; });
    // Has to stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(rate, rows.cend());
    EXPECT_TRUE(rate->negative);
}

TEST(HomeTexts, InsightLinesAndNote)
{
    // The counts stand for duplicates, price changes, unusual repeats and recurring payments, in
    // that order. A zero count gets no line, and the note adds them up: 1 + 2 = 3.
    EXPECT_EQ(HomeTexts::insightLines({1, 0, 2, 0}),
        (QStringList {"1 possible duplicate transaction", "2 unusual repeat charges"}));
    EXPECT_EQ(HomeTexts::insightNote({1, 0, 2, 0}), QString("3 to look at"));
    EXPECT_EQ(HomeTexts::insightLines({0, 1234, 0, 1}),
        (QStringList {"1234 price changes detected", "1 recurring payment you could schedule"}));
    EXPECT_TRUE(HomeTexts::insightLines({}).isEmpty());
    EXPECT_FALSE(HomeTexts::insightNote({}));
}

TEST(HomeTexts, RecentTitlesAndMoreLines)
{
    Txn split;
    split.splitCount = 2;
    split.category = "--Split--";
    Txn transfer;
    transfer.transferAccount = "Savings";
    Txn bare;
    Txn named;
    named.payee = "Cafe";
    named.category = "Food";
    // None of the first three has a payee, so each falls back on something else: being split, the
    // other account in brackets, or a fixed text.
    EXPECT_EQ(HomeTexts::recentTitle(split), "Split");
    EXPECT_EQ(HomeTexts::recentTitle(transfer), "[Savings]");
    EXPECT_EQ(HomeTexts::recentTitle(bare), "(no payee)");
    EXPECT_EQ(HomeTexts::recentTitle(named), "Cafe");

    // The second number is how many are shown. At 15 of 15 nothing is hidden and there is no text;
    // at 16 the line counts the one left out.
    EXPECT_FALSE(HomeTexts::moreReminders(15, 15));
    EXPECT_EQ(HomeTexts::moreReminders(16, 15), QString("+ 1 more"));
    EXPECT_EQ(HomeTexts::moreReminders(40, 15), QString("+ 25 more"));
}

TEST(HomeAccounts, CardsKeepTheirKindsByNameWithoutHiddenOrZero)
{
    const QList<Account> all {account(1, "Zeta", AccountKind::checking, 100),
        account(2, "alpha", AccountKind::savings, 0), account(3, "Beta", AccountKind::cash, -5),
        account(4, "Hidden", AccountKind::checking, 10, true),
        account(5, "Visa", AccountKind::creditCard, 0)};
    const auto names = [](const QList<Account>& list) {
        QStringList texts;
        for (const Account& a : list)
            texts << a.name;
        return texts;
    };
    // Order ignores case: by character code "alpha" would come after "Zeta". The last argument
    // leaves out zero balances, which drops alpha but keeps the negative Beta.
    EXPECT_EQ(names(homeAccounts(all, HomeKinds::bank(), false)), (QStringList {"alpha", "Beta", "Zeta"}));
    EXPECT_EQ(names(homeAccounts(all, HomeKinds::bank(), true)), (QStringList {"Beta", "Zeta"}));
    EXPECT_TRUE(homeAccounts(all, HomeKinds::cards(), true).isEmpty());

    // The five groups hold every kind exactly once.
    int held = 0;
    for (const auto* kinds : {&HomeKinds::bank(), &HomeKinds::cards(), &HomeKinds::invest(),
             &HomeKinds::assets(), &HomeKinds::debts()})
        held += int(kinds->size());
    EXPECT_EQ(held, AccountKinds::all().size());
    EXPECT_TRUE(HomeKinds::invest().contains(AccountKind::simple));
    EXPECT_TRUE(HomeKinds::debts().contains(AccountKind::liability));
}

TEST(MiniCalendar, DotsPerDay)
{
    const auto entry = [](CalendarEntry::Kind kind, qint64 cents, bool transfer) {
        CalendarEntry e;
        e.kind = kind;
        e.amountCents = cents;
        e.isTransfer = transfer;
        return e;
    };
    using Kind = CalendarEntry::Kind;
    CalendarMonthData data;
    // The three entries light one day's three flags together; the next two days show that a zero
    // amount and an investment light none.
    data.entries["2024-05-01"] = {entry(Kind::transaction, -100, false), entry(Kind::scheduled, 200, false),
        entry(Kind::transaction, -300, true)};
    data.entries["2024-05-02"] = {entry(Kind::transaction, 0, false)};
    data.entries["2024-05-03"] = {entry(Kind::investment, -500, false)};
    const QHash<QString, DayDots> dots = dayDots(data);
    EXPECT_EQ(dots.value("2024-05-01"), (DayDots {true, true, true}));
    // value() returns a default DayDots for a missing key, so this holds whether the day is stored
    // without dots or not stored.
    EXPECT_EQ(dots.value("2024-05-02"), DayDots {});
    EXPECT_EQ(dots.value("2024-05-03"), DayDots {});
    EXPECT_FALSE(dots.contains("2024-05-04"));
}

} // namespace
