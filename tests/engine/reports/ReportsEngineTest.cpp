#include "reports/ReportsEngine.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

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
    EXPECT_EQ(std::get<AccountsSummary>(output(ReportType::accountsSummary)).netWorth(), -2200);
    EXPECT_EQ(std::get<CategoryTrees>(output(ReportType::categorySummary)).spendingTotal(), 700);
    EXPECT_EQ(std::get<DetailReport>(output(ReportType::thisMonth)).total, -700);
    EXPECT_TRUE(std::get<DetailReport>(output(ReportType::lastMonth)).groups.isEmpty());
    EXPECT_EQ(std::get<NetWorthReport>(output(ReportType::netWorthOverTime)).points.size(), 13);
    EXPECT_EQ(std::get<PayeeReport>(output(ReportType::payeeSummary)).rows.size(), 1);
    EXPECT_EQ(std::get<CloudReport>(output(ReportType::spendingCloud)).words.size(), 1);
    EXPECT_EQ(std::get<OverTimeReport>(output(ReportType::spendingOverTime)).periods.size(), 2);
    EXPECT_EQ(std::get<TaxReport>(output(ReportType::taxSchedule)).sections.at(0).total(), -1500);

    // The type alone picks the builder: "This Month" set to last year lists last year.
    ReportConfig thisMonth = ReportConfig::forType(ReportType::thisMonth);
    thisMonth.setDateOption(DateOption::lastYear);
    EXPECT_EQ(std::get<DetailReport>(buildReport(*store, thisMonth)).total, -1500);
    ReportConfig yearly = ReportConfig::forType(ReportType::spendingOverTime);
    yearly.period = "year";
    EXPECT_EQ(std::get<OverTimeReport>(buildReport(*store, yearly)).periods.at(1).key, "2024");
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(ReportsEngine, WithoutAFileEveryOutputIsEmpty)
{
    store->setDatabase(nullptr);
    for (ReportType type : ReportTypes::all()) {
        const ReportOutput output = buildReport(*store, ReportConfig::forType(type));
        std::visit(
            [type](const auto& payload) {
                using Payload = std::decay_t<decltype(payload)>;
                if constexpr (std::is_same_v<Payload, AccountsSummary>) {
                    EXPECT_TRUE(payload.groups.isEmpty());
                    EXPECT_EQ(payload.asOf, "2024-05-15");
                } else if constexpr (std::is_same_v<Payload, CategoryTrees>) {
                    EXPECT_TRUE(payload.spending.isEmpty() && payload.income.isEmpty());
                } else if constexpr (std::is_same_v<Payload, NetWorthReport>) {
                    EXPECT_TRUE(payload.points.isEmpty());
                } else if constexpr (std::is_same_v<Payload, DetailReport>) {
                    EXPECT_TRUE(payload.groups.isEmpty()) << int(type);
                }
            },
            output);
    }
    EXPECT_FALSE(store->errorMessage());
}

} // namespace
