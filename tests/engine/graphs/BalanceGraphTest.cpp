/*
 * Balance histories are written to a test database, built into graph lines and checked point by
 * point. The fixture pins today's date, so the weekly sample dates, and with them each expected
 * first and last point, are fixed. Rows go in first; build() then reloads the store and asks for
 * either net worth or the chosen accounts, combined or apart. The plain tests at the end need no
 * database and cover the helpers around the graph: reload key, debt kinds, picker order, nearest
 * date and percent text.
 */
#include "graphs/BalanceGraph.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/StoreFixture.h"

#include <limits>

using namespace vesmor;

namespace {

// A book on 15 May 2024, graphed over three months (weekly samples from 15 February).
class BalanceGraphTest : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    // Writes straight to the table, past the store, so the value is seen only after the reload in
    // build().
    void value(qint64 account, const QString& date, qint64 cents)
    {
        store->db()->run(
            "INSERT INTO valuations(account_id, date, value_cents) VALUES (?, ?, ?)", {account, date, cents});
    }

    // Reloads first, so a test may add rows between two builds. The names choose accounts by name
    // in accounts mode; net worth draws without any.
    BalanceGraphData build(BalanceGraphMode mode, bool combine, QSet<QString> names = {})
    {
        store->reload();
        return BalanceGraph::build(*store, {mode, GraphRange::threeMonths, combine, names});
    }

    static QStringList names(const BalanceGraphData& data)
    {
        QStringList result;
        for (const GraphSeries& line : data.series)
            result << line.name;
        return result;
    }
};

TEST_F(BalanceGraphTest, NetWorthSplitsAssetsFromDebtsDrawnAsOwed)
{
    const qint64 card = makeAccount("Card", "creditCard");
    const qint64 checking = makeAccount("Checking");
    const qint64 mortgage = makeAccount("Home Loan", "mortgage");
    makeTxn(card, "2024-01-05", -50000);
    makeTxn(checking, "2024-01-05", 120000);
    makeTxn(mortgage, "2024-05-01", -1000000);
    // The January rows lie before the range but count towards its first point: 120000 - 50000 =
    // 70000. The loan of May then takes net worth to -930000 and debts to -1050000.
    const BalanceGraphData data = build(BalanceGraphMode::netWorth, true);
    ASSERT_EQ(names(data), (QStringList {"Net Worth", "Assets", "Debts"}));
    ASSERT_FALSE(data.dates.isEmpty());
    // Points and dates must have the same length here, since net worth has a value on every
    // sampled day.
    for (const GraphSeries& line : data.series)
        EXPECT_EQ(line.points.size(), data.dates.size());
    EXPECT_EQ(data.series[0].points.first().cents, 70000);
    EXPECT_EQ(data.series[1].points.first().cents, 120000);
    EXPECT_EQ(data.series[2].points.first().cents, -50000);
    EXPECT_EQ(data.series[0].points.last().cents, -930000);
    EXPECT_EQ(data.series[2].points.last().cents, -1050000);
    EXPECT_LT(data.series[2].change(), 0) << "a debt that grows is a loss";
}

// The days whose balance is past what amounts hold are left out of the line; its last point is
// then no balance of today, and the summary must not show it as one.
TEST_F(BalanceGraphTest, ALineThatEndsPastTheBoundHasNoNow)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Card", "creditCard");
    // The balance sits exactly at the largest amount from March on and still fits; the 100 added
    // on 2 May pushes it over, so samples from that day on are dropped.
    makeTxn(checking, "2024-03-01", std::numeric_limits<qint64>::max());
    makeTxn(checking, "2024-05-02", 100);
    makeTxn(card, "2024-03-01", -1234);
    // In the first two cases the card's -1234 would bring the sum back below the bound, yet the
    // line must end all the same: one account out of range is enough.
    for (const auto& [mode, combine] : {std::pair {BalanceGraphMode::netWorth, true},
             std::pair {BalanceGraphMode::accounts, true}, std::pair {BalanceGraphMode::accounts, false}}) {
        const BalanceGraphData data = build(mode, combine, {"Checking", "Card"});
        ASSERT_FALSE(data.series.isEmpty());
        // Net worth, the combined line, or the checking account's own.
        const GraphSeries& first = data.series.first().name == "Card" ? data.series.last() : data.series.first();
        // With the flag set, the figures derived from the last point are withheld, although
        // earlier points exist and could be mistaken for the present balance.
        EXPECT_TRUE(first.endsTooLarge) << first.name.toStdString();
        EXPECT_EQ(first.now(), std::nullopt) << first.name.toStdString();
        EXPECT_EQ(first.change(), std::nullopt) << first.name.toStdString();
        EXPECT_EQ(first.percent(), std::nullopt) << first.name.toStdString();
        ASSERT_FALSE(first.points.isEmpty());
        EXPECT_LT(first.points.last().date, QDate(2024, 5, 2));
    }
    // The card's own line is whole.
    const BalanceGraphData apart = build(BalanceGraphMode::accounts, false, {"Checking", "Card"});
    // Drawn apart, the overflow of one account must not cut short the line of another.
    for (const GraphSeries& line : apart.series) {
        if (line.name == "Card")
            EXPECT_EQ(line.now(), -1234);
    }
}

TEST_F(BalanceGraphTest, NothingTickedOrOnlyMissingNamesDrawNothing)
{
    makeAccount("Checking");
    EXPECT_TRUE(build(BalanceGraphMode::accounts, true).series.isEmpty());
    // A ticked name may outlive its account. With no match there are no dates either, not an empty
    // line over a full axis.
    const BalanceGraphData gone = build(BalanceGraphMode::accounts, true, {"Deleted account"});
    EXPECT_TRUE(gone.series.isEmpty());
    EXPECT_TRUE(gone.dates.isEmpty());
    EXPECT_FALSE(gone.hasPoints());
    EXPECT_TRUE(build(BalanceGraphMode::netWorth, true).hasPoints());
}

TEST_F(BalanceGraphTest, CombinedLinesStartWhereTheFirstAccountHasAValue)
{
    const qint64 broker = makeAccount("Broker", "investment");
    const qint64 ira = makeAccount("IRA", "ira");
    makeAccount("Checking");
    value(broker, "2024-04-10", 100000);
    value(ira, "2024-04-20", 5000);

    const BalanceGraphData single = build(BalanceGraphMode::accounts, true, {"Broker"});
    ASSERT_EQ(names(single), QStringList {"Broker"});
    // Samples fall every seven days from 15 February, so the first one on or after the valuation
    // of 10 April is 11 April.
    EXPECT_EQ(single.series[0].points.first().date, QDate(2024, 4, 11));
    EXPECT_EQ(single.series[0].points.first().cents, 100000);

    const BalanceGraphData both = build(BalanceGraphMode::accounts, true, {"Broker", "IRA"});
    // One account keeps its own name; from two on the line is called combined. It starts with the
    // broker alone, before the IRA's first value of 20 April, and ends at 100000 + 5000.
    ASSERT_EQ(names(both), QStringList {"Combined (2 accounts)"});
    EXPECT_EQ(both.series[0].points.first().date, QDate(2024, 4, 11));
    EXPECT_EQ(both.series[0].points.last().cents, 105000);

    // A checking account has a balance on every date, so the sum covers the whole range.
    const BalanceGraphData withCash = build(BalanceGraphMode::accounts, true, {"Broker", "Checking"});
    EXPECT_EQ(withCash.series[0].points.size(), withCash.dates.size());
}

TEST_F(BalanceGraphTest, SeparateLinesLeaveOutDatesWithoutAValue)
{
    const qint64 broker = makeAccount("Broker", "investment");
    const qint64 checking = makeAccount("Checking");
    makeAccount("Empty Broker", "investment");
    value(broker, "2024-04-10", 100000);
    makeTxn(checking, "2024-03-01", 2500);
    // The account with no valuation keeps its line, only without points, so the choice stays
    // visible by name.
    const BalanceGraphData data
        = build(BalanceGraphMode::accounts, false, {"Broker", "Checking", "Empty Broker"});
    ASSERT_EQ(names(data), (QStringList {"Broker", "Checking", "Empty Broker"}));
    EXPECT_EQ(data.series[0].points.first().date, QDate(2024, 4, 11));
    EXPECT_EQ(data.series[1].points.size(), data.dates.size());
    // The transaction of 1 March is later than the first sample, and a checking account without
    // entries counts as 0, not as missing.
    EXPECT_EQ(data.series[1].points.first().cents, 0);
    EXPECT_TRUE(data.series[2].points.isEmpty());
    // An empty line has a change of zero but no percentage, unlike a line that ends too large,
    // which has neither.
    EXPECT_EQ(data.series[2].change(), 0);
    EXPECT_EQ(BalanceGraph::percentText(data.series[2].percent()), "—");
}

TEST(BalanceGraph, ReloadKeyNamesEverythingTheDataDependsOn)
{
    BalanceGraphRequest request {
        BalanceGraphMode::accounts, GraphRange::fiveYears, true, {"Savings", "Checking", "brokerage"}};
    // A set has no fixed order, so the names are sorted to give equal requests equal keys.
    // Capitals sort before small letters, which puts "brokerage" last.
    EXPECT_EQ(BalanceGraph::reloadKey(request, 17), "accounts|5Y|true|Checking,Savings,brokerage|17");
    request = {BalanceGraphMode::netWorth, GraphRange::all, false, {}};
    EXPECT_EQ(BalanceGraph::reloadKey(request, 0), "netWorth|All|false||0");
}

TEST(BalanceGraph, DebtKindsAreCardsCreditLinesLiabilitiesAndLoans)
{
    QList<AccountKind> debts;
    // Walks the kinds by number up to loanStudent, so a kind placed after that one would escape
    // this check.
    for (int i = 0; i <= static_cast<int>(AccountKind::loanStudent); ++i) {
        if (BalanceGraph::isDebt(static_cast<AccountKind>(i)))
            debts << static_cast<AccountKind>(i);
    }
    // The count catches a kind that becomes a debt, or stops being one, without being named below.
    EXPECT_EQ(debts.size(), 13);
    EXPECT_TRUE(debts.contains(AccountKind::creditCard));
    EXPECT_TRUE(debts.contains(AccountKind::lineOfCredit));
    EXPECT_TRUE(debts.contains(AccountKind::liability));
    EXPECT_TRUE(debts.contains(AccountKind::mortgage));
    EXPECT_FALSE(debts.contains(AccountKind::asset));
    EXPECT_FALSE(debts.contains(AccountKind::simple));
}

TEST(BalanceGraph, ThePickerListsAGroupByKindThenName)
{
    const auto account = [](const char* name, AccountKind kind) {
        Account a;
        a.name = QString::fromUtf8(name);
        a.kind = kind;
        return a;
    };
    const QList<Account> accounts
        = {account("b Savings", AccountKind::savings), account("Wallet", AccountKind::cash),
            account("a Savings", AccountKind::savings), account("Zed", AccountKind::checking),
            account("Broker", AccountKind::investment), account("apple", AccountKind::checking)};
    QStringList banking;
    for (const Account& a : BalanceGraph::pickerAccounts(accounts, AccountGroup::banking))
        banking << a.name;
    // Kinds follow their own order, not the alphabet: checking, cash, savings. Within a kind case
    // is ignored, or "Zed" would come before "apple". The broker belongs to another group and is
    // left out.
    EXPECT_EQ(banking, (QStringList {"apple", "Zed", "Wallet", "a Savings", "b Savings"}));
    EXPECT_TRUE(BalanceGraph::pickerAccounts(accounts, AccountGroup::propertyDebt).isEmpty());
}

TEST(BalanceGraph, NearestDateTakesTheEarlierOnATie)
{
    // Each date counts as its midnight, so the middle between the 1st and the 8th is the 4th at
    // noon; one hour later the 8th is nearer.
    const QList<QDate> dates = {QDate(2024, 1, 1), QDate(2024, 1, 8), QDate(2024, 1, 15)};
    const auto at = [](int day, int hour) { return QDateTime(QDate(2024, 1, day), QTime(hour, 0)); };
    EXPECT_EQ(BalanceGraph::nearest({}, at(1, 0)), std::nullopt);
    EXPECT_EQ(BalanceGraph::nearest(dates, at(4, 12)), QDate(2024, 1, 1)); // halfway
    EXPECT_EQ(BalanceGraph::nearest(dates, at(4, 13)), QDate(2024, 1, 8));
    // Moments outside the list are held to its first or last date. The empty time here stands for
    // midnight.
    EXPECT_EQ(BalanceGraph::nearest(dates, QDateTime(QDate(2023, 6, 1), QTime())), QDate(2024, 1, 1));
    EXPECT_EQ(BalanceGraph::nearest(dates, at(31, 0)), QDate(2024, 1, 15));
}

TEST(BalanceGraph, PercentTextAlwaysShowsTheSign)
{
    EXPECT_EQ(BalanceGraph::percentText(50.0), "+50.0%");
    EXPECT_EQ(BalanceGraph::percentText(-12.345), "-12.3%");
    // Zero counts as a gain and gets a plus. A missing value shows a dash, so it cannot be read as
    // no change.
    EXPECT_EQ(BalanceGraph::percentText(0.0), "+0.0%");
    EXPECT_EQ(BalanceGraph::percentText(std::nullopt), "—");
}

} // namespace
