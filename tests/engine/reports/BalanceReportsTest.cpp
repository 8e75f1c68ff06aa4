/*
 * Checks the accounts summary, the net worth series and two date helpers against results worked
 * out by hand. The report tests add accounts, transactions and valuations to a store, build a
 * report for a date option and compare cents. Today is fixed, so ranges such as year to date have
 * known ends. Investment accounts count with their latest valuation up to a point's day, the other
 * accounts with the sum of their rows up to it; card balances land on the debt side.
 */
#include "reports/BalanceReports.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

class BalanceReports : public test::StoreFixture {
protected:
    // Today is 2024-06-15 for these tests, so rows dated later in June lie in the future.
    test::FixedClock clock {QDateTime(QDate(2024, 6, 15), QTime(12, 0))};

    // The end date is used only when a start date is given, since both are set together.
    static ReportConfig with(
        ReportType type, DateOption option, const QString& from = {}, const QString& to = {})
    {
        ReportConfig config = ReportConfig::forType(type);
        config.setDateOption(option);
        if (!from.isEmpty()) {
            config.customFrom = from;
            config.customTo = to;
        }
        return config;
    }
    // Inserts the row directly, so the day goes in as given, even one no calendar has.
    void value(qint64 account, const QString& day, qint64 cents)
    {
        store->db()->run(
            "INSERT INTO valuations(account_id, date, value_cents) VALUES (?, ?, ?)", {account, day, cents});
    }
    // Turns each point into text such as "Mar 2024 5500/-300", the label and then assets/debts in
    // cents, so a failing list can be read.
    static QStringList points(const QList<NetWorthPoint>& series)
    {
        QStringList texts;
        for (const NetWorthPoint& point : series)
            texts << QStringLiteral("%1 %2/%3").arg(point.label).arg(point.assets).arg(point.debts);
        return texts;
    }
};

TEST_F(BalanceReports, AccountsSummaryGroupsKindsAndStartBalances)
{
    Database& db = *store->db();
    const qint64 savings = makeAccount("savings", "savings");
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Card", "creditCard");
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    const qint64 empty = makeAccount("Empty");
    const qint64 hidden = makeAccount("Hidden", "mortgage");
    // The mark keeps the account out of the default reports, so no Mortgage kind appears until the
    // account is chosen by id below.
    sql(QStringLiteral("UPDATE accounts SET hide_reports = 1 WHERE id = %1").arg(hidden));
    // This is the last day before the March range, so the amount belongs to the start balance
    // there, while the row on 2024-03-01 does not.
    test::addRow(db, {.account = checking, .date = "2024-02-29", .cents = 10000});
    test::addRow(db, {.account = checking, .date = "2024-03-01", .cents = -2500});
    test::addRow(db, {.account = savings, .date = "2024-03-10", .cents = 700});
    test::addRow(db, {.account = card, .date = "2024-01-05", .cents = -4000});
    value(brokerage, "2024-01-31", 50000);
    value(brokerage, "2024-03-31", 65000);

    const AccountsSummary all
        = buildAccountsSummary(*store, with(ReportType::accountsSummary, DateOption::all));
    EXPECT_EQ(all.asOf, "2024-06-15");
    EXPECT_FALSE(all.hasStart());
    EXPECT_FALSE(all.netWorthStart());
    ASSERT_EQ(all.groups.size(), 2);
    const AcctSumGroup& banking = all.groups.at(0);
    EXPECT_EQ(banking.name, "Banking");
    ASSERT_EQ(banking.kinds.size(), 3);
    EXPECT_EQ(banking.kinds.at(0).title, "Checking");
    EXPECT_EQ(banking.kinds.at(0).rows,
        (QList<AcctSumRow> {{checking, "Checking", 7500, std::nullopt}, {empty, "Empty", 0, std::nullopt}}));
    EXPECT_EQ(banking.kinds.at(1).id, "savings");
    EXPECT_EQ(banking.kinds.at(2).title, "Credit Card");
    EXPECT_EQ(banking.total(), 7500 + 700 - 4000);
    EXPECT_EQ(all.groups.at(1).name, "Investing");
    // Banking is 7500 + 700 - 4000 = 4200, and the brokerage counts with its later valuation.
    EXPECT_EQ(all.netWorth(), 4200 + 65000);

    const AccountsSummary march = buildAccountsSummary(
        *store, with(ReportType::accountsSummary, DateOption::custom, "2024-03-01", "2024-03-15"));
    EXPECT_EQ(march.asOf, "2024-03-15");
    EXPECT_TRUE(march.hasStart());
    const AcctSumKind& checkingKind = march.groups.at(0).kinds.at(0);
    EXPECT_EQ(checkingKind.rows.at(0), (AcctSumRow {checking, "Checking", 7500, 10000}));
    // Empty has no rows, yet its start is 0 rather than absent once the range has a start.
    EXPECT_EQ(checkingKind.rows.at(1).startCents, 0);
    EXPECT_EQ(checkingKind.startTotal(), 10000);
    // Balances at the end of 2024-02-29: savings has no row yet and the brokerage has its January
    // valuation, which makes 56000.
    EXPECT_EQ(march.netWorthStart(), 10000 + 0 - 4000 + 50000);
    // The valuation of 2024-03-31 lies past the end, so 50000 still holds and the sum is 54200.
    EXPECT_EQ(march.netWorth(), 7500 + 700 - 4000 + 50000);

    ReportConfig chosen = with(ReportType::accountsSummary, DateOption::all);
    chosen.accountIDs = QList<qint64> {hidden};
    const AccountsSummary onlyHidden = buildAccountsSummary(*store, chosen);
    ASSERT_EQ(onlyHidden.groups.size(), 1);
    EXPECT_EQ(onlyHidden.groups.at(0).name, "Property & Debt");
    EXPECT_EQ(onlyHidden.groups.at(0).kinds.at(0).title, "Mortgage");
}

TEST_F(BalanceReports, NetWorthMonthByMonth)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Card", "creditCard");
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    const qint64 other = makeAccount("Other");
    test::addRow(db, {.account = checking, .date = "2023-12-20", .cents = 1000});
    test::addRow(db, {.account = checking, .date = "2024-02-10", .cents = 500});
    test::addRow(db, {.account = checking, .date = "2024-06-20", .cents = 9999});
    test::addRow(db, {.account = card, .date = "2024-03-05", .cents = -300});
    test::addRow(db, {.account = card, .date = "2024-05-01", .cents = 300});
    // A transaction in an investment account adds nothing to net worth: the January point stays at
    // 1000.
    test::addRow(db, {.account = brokerage, .date = "2024-01-01", .cents = 123456});
    value(brokerage, "2024-03-15", 4000);
    // This impossible day still belongs to April and outranks 2024-04-30, as it does when dates
    // are compared as text: 1500 + 5000 gives the expected 6500. It is inserted before the other
    // April value, so the later insertion does not win here.
    value(brokerage, "2024-04-31", 5000);
    value(brokerage, "2024-04-30", 4500);
    value(brokerage, "2024-05-01", 6000);
    // A second value for the same day: the one added later counts, so May is 1500 + 6100 = 7600.
    value(brokerage, "2024-05-01", 6100);

    // Year to date in mid-June: January to June, the last point as of today.
    EXPECT_EQ(points(netWorthSeries(*store, with(ReportType::netWorthOverTime, DateOption::ytd))),
        QStringList({"Jan 2024 1000/0", "Feb 2024 1500/0", "Mar 2024 5500/-300", "Apr 2024 6500/-300",
            "May 2024 7600/0", "Jun 2024 7600/0"}));

    // All dates start at the earliest month of any account, chosen or not.
    ReportConfig onlyOther = with(ReportType::netWorthOverTime, DateOption::all);
    onlyOther.accountIDs = QList<qint64> {other};
    const QList<NetWorthPoint> series = netWorthSeries(*store, onlyOther);
    // December 2023, the month of Checking's first row, to June 2024 makes seven points.
    ASSERT_EQ(series.size(), 7);
    EXPECT_EQ(series.first().key, "2023-12");
    EXPECT_EQ(series.last().key, "2024-06");
}

// A range near today starts from the balances the store summed at its reload and reads only
// the rows since; it must give what a pass over every row gives.
TEST_F(BalanceReports, NetWorthOfRecentMonthsAsFromEveryRow)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Card", "creditCard");
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    test::addRow(db, {.account = checking, .date = "2023-12-20", .cents = 1000});
    test::addRow(db, {.account = checking, .date = "2024-04-30", .cents = 500});
    test::addRow(db, {.account = checking, .date = "2024-05-01", .cents = -70});
    test::addRow(db, {.account = checking, .date = "2024-06-01", .cents = 40});
    test::addRow(db, {.account = checking, .date = "2024-06-20", .cents = 9999});
    test::addRow(db, {.account = checking, .date = "2024-08-02", .cents = 5});
    test::addRow(db, {.account = card, .date = "2024-03-05", .cents = -300});
    test::addRow(db, {.account = card, .date = "2024-06-15", .cents = -25});
    test::addRow(db, {.account = brokerage, .date = "2024-01-01", .cents = 123456});
    value(brokerage, "2024-03-15", 4000);
    value(brokerage, "2024-06-01", 6000);
    // The reload has to follow the inserts, because it sums the balances the first pass starts
    // from.
    store->reload();
    ASSERT_TRUE(store->balancesDay());

    // One range runs on into July and the last has its ends reversed. Just the first has a literal
    // result below; the others are checked by comparing the two passes.
    const QList<ReportConfig> configs = {with(ReportType::netWorthOverTime, DateOption::thisMonth),
        with(ReportType::netWorthOverTime, DateOption::lastMonth),
        with(ReportType::netWorthOverTime, DateOption::last30),
        with(ReportType::netWorthOverTime, DateOption::thisQuarter),
        with(ReportType::netWorthOverTime, DateOption::custom, "2024-05-10", "2024-07-31"),
        with(ReportType::netWorthOverTime, DateOption::custom, "2024-06-10", "2024-05-20")};
    QList<QStringList> recent;
    for (const ReportConfig& config : configs)
        recent << points(netWorthSeries(*store, config));
    // This month runs to its last day, past today: 1000 + 500 - 70 + 40 + 9999 is 11469, and the
    // valuation of 6000 makes 17469. The August row is outside.
    EXPECT_EQ(recent.first(), QStringList({"Jun 2024 17469/-325"}));

    // The names stay the same, but the write makes the store give up its summed balances, which
    // forces the pass over every row. It has to come after the first results are collected.
    db.exec("UPDATE accounts SET name = name;");
    ASSERT_FALSE(store->balancesDay());
    for (qsizetype i = 0; i < configs.size(); ++i)
        EXPECT_EQ(points(netWorthSeries(*store, configs.at(i))), recent.at(i)) << i;
}

TEST_F(BalanceReports, NetWorthWithoutHistoryOrWithAFutureOne)
{
    EXPECT_TRUE(netWorthSeries(*store, with(ReportType::netWorthOverTime, DateOption::all)).isEmpty());
    const qint64 checking = makeAccount("Checking");
    test::addRow(*store->db(), {.account = checking, .date = "2024-09-01", .cents = 100});
    // The only history starts after today, so no month lies between its start and today.
    EXPECT_TRUE(netWorthSeries(*store, with(ReportType::netWorthOverTime, DateOption::all)).isEmpty());
    // A range with ends of its own still yields its month, at zero.
    EXPECT_EQ(points(netWorthSeries(*store, with(ReportType::netWorthOverTime, DateOption::thisMonth))),
        QStringList({"Jun 2024 0/0"}));
}

TEST_F(BalanceReports, NetWorthStopsAfterAHundredYears)
{
    const qint64 checking = makeAccount("Checking");
    test::addRow(*store->db(), {.account = checking, .date = "1800-01-01", .cents = 100});
    const QList<NetWorthPoint> series
        = netWorthSeries(*store, with(ReportType::netWorthOverTime, DateOption::all));
    // 100 years of 12 months, counted from the start: the points run from 1800-01 to 1899-12 and
    // the later ones are cut. The single row of 1800 carries through to the last point.
    ASSERT_EQ(series.size(), 1200);
    EXPECT_EQ(series.last().key, "1899-12");
    EXPECT_EQ(series.last().assets, 100);
}

TEST_F(BalanceReports, DayBeforeAndLabels)
{
    EXPECT_EQ(dayBefore("2024-03-01"), "2024-02-29");
    EXPECT_EQ(dayBefore("2024-01-01"), "2023-12-31");
    // Text that is no date comes back unchanged.
    EXPECT_EQ(dayBefore("someday"), "someday");
    // The month key is reworded; the quarter and year keys pass through.
    EXPECT_EQ(periodLabel("2024-03"), "Mar 2024");
    EXPECT_EQ(periodLabel("2024 Q1"), "2024 Q1");
    EXPECT_EQ(periodLabel("2024"), "2024");
}

} // namespace
