/*
 * Checks the output buildReport gives for a configuration, and when ReportAtHand gives that output
 * at once or only after a reading beside the window. The clock is held at noon on 15 May 2024, so
 * relative ranges pick known rows. buildReport returns a variant whose alternative depends on the
 * report type, which the tests unpack with std::get or std::visit. On a big book the test asks
 * ReportAtHand again after a finished reading until an output comes, then compares it with
 * buildReport on the same store.
 */
#include "reports/ReportsEngine.h"

#include "database/BesideReading.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

#include <QSignalSpy>

using namespace vesmor;

namespace {

// The clock is a member, so it is in place before SetUp and the test body run. Moving its date
// shifts the relative ranges and with them the expected figures.
class ReportsEngine : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
};

TEST_F(ReportsEngine, EveryTypeGivesItsOutput)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    sql("INSERT INTO categories(name, is_tax) VALUES ('Food', 1)");
    store->reload();
    test::addRow(
        db, {.account = checking, .date = "2023-07-04", .cents = -1500, .payee = "Cafe", .category = "Food"});
    test::addRow(
        db, {.account = checking, .date = "2024-05-02", .cents = -700, .payee = "Shop", .category = "Food"});

    const auto output = [&](ReportType type) { return buildReport(*store, ReportConfig::forType(type)); };
    // The balance takes both rows whatever their dates: -1500 - 700 = -2200.
    EXPECT_EQ(std::get<AccountsSummary>(output(ReportType::accountsSummary)).netWorth(), -2200);
    // The default range leaves out July 2023, and spending is given as a positive figure: -700
    // becomes 700. The detail report below keeps the sign.
    EXPECT_EQ(std::get<CategoryTrees>(output(ReportType::categorySummary)).spendingTotal(), 700);
    EXPECT_EQ(std::get<DetailReport>(output(ReportType::thisMonth)).total, -700);
    EXPECT_TRUE(std::get<DetailReport>(output(ReportType::lastMonth)).groups.isEmpty());
    EXPECT_EQ(std::get<NetWorthReport>(output(ReportType::netWorthOverTime)).points.size(), 13);
    EXPECT_EQ(std::get<PayeeReport>(output(ReportType::payeeSummary)).rows.size(), 1);
    EXPECT_EQ(std::get<CloudReport>(output(ReportType::spendingCloud)).words.size(), 1);
    // The default range here reaches back to the 2023 row, so both rows count.
    EXPECT_EQ(std::get<OverTimeReport>(output(ReportType::spendingOverTime)).periods.size(), 2);
    // By default the tax schedule takes in the 2023 row and not the one from May 2024, hence
    // -1500.
    EXPECT_EQ(std::get<TaxReport>(output(ReportType::taxSchedule)).sections.at(0).total(), -1500);

    // The type alone picks the builder: "This Month" set to last year lists last year.
    ReportConfig thisMonth = ReportConfig::forType(ReportType::thisMonth);
    thisMonth.setDateOption(DateOption::lastYear);
    // On this clock last year is 2023, which holds just the -1500 row; the default range of the
    // type gave -700 above.
    EXPECT_EQ(std::get<DetailReport>(buildReport(*store, thisMonth)).total, -1500);
    ReportConfig yearly = ReportConfig::forType(ReportType::spendingOverTime);
    yearly.period = "year";
    // Periods run from oldest to newest, so 2024 comes second, after 2023.
    EXPECT_EQ(std::get<OverTimeReport>(buildReport(*store, yearly)).periods.at(1).key, "2024");
    EXPECT_FALSE(store->errorMessage());
}

// With no database the builders still have to return the alternative that belongs to the type,
// with empty contents and no error message.
TEST_F(ReportsEngine, WithoutAFileEveryOutputIsEmpty)
{
    store->setDatabase(nullptr);
    for (ReportType type : ReportTypes::all()) {
        const ReportOutput output = buildReport(*store, ReportConfig::forType(type));
        std::visit(
            [type](const auto& payload) {
                using Payload = std::decay_t<decltype(payload)>;
                // The payload arrives as a const reference, so without the decay its type would
                // match none of these branches. With if constexpr, members that a payload type
                // lacks are not compiled for it.
                if constexpr (std::is_same_v<Payload, AccountsSummary>) {
                    EXPECT_TRUE(payload.groups.isEmpty());
                    // The date comes from the clock, not from the file, so it is set even without
                    // one.
                    EXPECT_EQ(payload.asOf, "2024-05-15");
                } else if constexpr (std::is_same_v<Payload, CategoryTrees>) {
                    EXPECT_TRUE(payload.spending.isEmpty() && payload.income.isEmpty());
                } else if constexpr (std::is_same_v<Payload, NetWorthReport>) {
                    EXPECT_TRUE(payload.points.isEmpty());
                } else if constexpr (std::is_same_v<Payload, DetailReport>) {
                    // More than one report type gives a DetailReport, so the number tells which
                    // one failed.
                    EXPECT_TRUE(payload.groups.isEmpty()) << int(type);
                }
            },
            output);
    }
    EXPECT_FALSE(store->errorMessage());
}

// The outputs of the reports summed from lines are alike when every figure and name is: the
// chart points of spending over time are told apart by ids made afresh each time.
bool alike(const ReportOutput& a, const ReportOutput& b)
{
    // Has to come first: std::get on b throws when b holds another alternative than a.
    if (a.index() != b.index())
        return false;
    if (const auto* trees = std::get_if<CategoryTrees>(&a))
        return trees->spending == std::get<CategoryTrees>(b).spending
            && trees->income == std::get<CategoryTrees>(b).income;
    if (const auto* payees = std::get_if<PayeeReport>(&a))
        return payees->rows == std::get<PayeeReport>(b).rows;
    if (const auto* cloud = std::get_if<CloudReport>(&a))
        return cloud->words == std::get<CloudReport>(b).words;
    if (const auto* tax = std::get_if<TaxReport>(&a))
        return tax->sections == std::get<TaxReport>(b).sections;
    // What remains must be an OverTimeReport. A pair of account summaries, net worth or detail
    // reports would throw here, so those types need a branch of their own before they can be
    // compared.
    const auto& overTime = std::get<OverTimeReport>(a);
    const auto& other = std::get<OverTimeReport>(b);
    // Given both ends of both lists, std::equal is also false when their lengths differ.
    return overTime.periods == other.periods
        && std::equal(overTime.points.cbegin(), overTime.points.cend(), other.points.cbegin(),
            other.points.cend(), [](const SeriesPoint& x, const SeriesPoint& y) {
                return x.label == y.label && x.category == y.category && x.value == y.value;
            });
}

// On a big book a report summed from lines is read beside the window: nothing is at hand until the
// reading is in, and then the output is the one a reading at once gives; a change the store takes
// in meanwhile is read again.
TEST_F(ReportsEngine, ABigBooksLineReportsAreReadBesideTheWindow)
{
    Database& db = *store->db();
    const qint64 checking = makeAccount("Checking");
    const qint64 card = makeAccount("Card");
    // Food:Dining has no tax mark though its parent has one, and Gifts, used by a split below, is
    // not inserted here, so the comparison covers those cases too.
    sql("INSERT INTO categories(name, is_income, is_tax, tax_form) VALUES ('Food', 0, 1, 'Schedule A'), "
        "('Food:Dining', 0, 0, ''), ('Salary', 1, 1, 'W-2')");
    store->reload();
    test::addRow(db,
        {.account = checking,
            .date = "2023-07-04",
            .cents = -1500,
            .payee = "Cafe",
            .category = "Food:Dining"});
    test::addRow(
        db, {.account = card, .date = "2024-05-02", .cents = -700, .payee = "Shop", .category = "Food"});
    test::addRow(db,
        {.account = checking,
            .date = "2024-04-30",
            .cents = 250000,
            .payee = "Employer",
            .category = "Salary"});
    // The parent row names no category; its two splits do, and they add up to its amount: -1000 -
    // 2000 = -3000.
    const qint64 split = test::addRow(
        db, {.account = card, .date = "2024-03-01", .cents = -3000, .payee = "Market", .splitCount = 2});
    test::addSplit(db, {.txn = split, .cents = -1000, .category = "Food"});
    test::addSplit(db, {.txn = split, .cents = -2000, .category = "Gifts"});
    test::addRow(db, {.account = checking, .date = "2024-05-10", .cents = 40, .payee = "Refund"});
    // A row far along the ids: a book of that many rows is read beside the window.
    test::addRow(
        db, {.account = checking, .date = "2010-01-01", .cents = -100, .payee = "Old", .category = "Food"});
    // The date singles out the 2010 row. Its high id stands in for size, so the test need not
    // write 300000 rows.
    sql("UPDATE transactions SET id = 300000 WHERE date = '2010-01-01'");
    store->reload();

    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    // Asks until an output comes. An empty answer means a reading is under way, and the wait runs
    // the event loop so that its news can arrive. One wait may not do, since a reading overtaken
    // by a change is followed by another.
    const auto inOnceRead = [&](ReportAtHand& atHand, const ReportConfig& config) {
        std::optional<ReportOutput> output;
        while (!(output = atHand.build(*store, config)))
            EXPECT_TRUE(over.wait(20000));
        return *output;
    };
    // These five are the types that alike can compare.
    for (const ReportType type : {ReportType::categorySummary, ReportType::payeeSummary,
             ReportType::spendingCloud, ReportType::spendingOverTime, ReportType::taxSchedule}) {
        SCOPED_TRACE(int(type));
        ReportConfig config = ReportConfig::forType(type);
        // With no limit on dates, the rows of 2010 and 2023 take part in the comparison too.
        config.setDateOption(DateOption::all);
        ReportAtHand atHand;
        EXPECT_FALSE(atHand.build(*store, config).has_value());
        EXPECT_TRUE(alike(inOnceRead(atHand, config), buildReport(*store, config)));
        // Once the output is handed over no reading is left. The same question asked again below
        // starts a new one instead of getting a stored answer.
        EXPECT_FALSE(atHand.reading());

        // A change taken in while a reading is under way is read again.
        EXPECT_FALSE(atHand.build(*store, config).has_value());
        const qint64 added = test::addRow(db,
            {.account = card,
                .date = "2024-05-12",
                .cents = -900,
                .payee = "Diner",
                .category = "Food:Dining"});
        // Reloading while the reading is still wanted is what makes its result out of date.
        store->reload();
        // If the first reading were handed over, the -900 of the Diner row would be missing and
        // the comparison with a fresh buildReport would fail.
        const ReportOutput changed = inOnceRead(atHand, config);
        EXPECT_TRUE(alike(changed, buildReport(*store, config)));
        EXPECT_TRUE(alike(inOnceRead(atHand, config), changed));
        // Takes the row out again so that the next type starts from the same book.
        db.run("DELETE FROM transactions WHERE id = ?", {added});
        store->reload();
    }
    EXPECT_FALSE(store->errorMessage());
    // The news of a reading that ended since, still on its way, belongs to this test.
    QCoreApplication::processEvents();
}

// Reports that are not summed from lines, and a small book, are built at once.
TEST_F(ReportsEngine, ASmallBookOrABalanceReportIsBuiltAtOnce)
{
    const qint64 checking = makeAccount("Checking");
    test::addRow(*store->db(), {.account = checking, .date = "2024-05-02", .cents = -700, .payee = "Shop"});
    for (const ReportType type : ReportTypes::all()) {
        SCOPED_TRACE(int(type));
        ReportAtHand atHand;
        // One row with a low id keeps the book small, so the first ask has its answer even for the
        // five types that had to wait above.
        EXPECT_TRUE(atHand.build(*store, ReportConfig::forType(type)).has_value());
        EXPECT_FALSE(atHand.reading());
    }
}

} // namespace
