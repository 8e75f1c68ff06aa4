#include "budget/BudgetDrill.h"
#include "core/Money.h"
#include "graphs/BalanceGraph.h"
#include "graphs/BalanceTable.h"
#include "graphs/GraphSeries.h"
#include "graphs/RegisterChart.h"
#include "home/IncomeSlices.h"
#include "register/ReconcileRules.h"
#include "reports/CategoryReport.h"
#include "reports/ReportConfig.h"
#include "reports/ReportFilters.h"
#include "reports/SpendingBreakdown.h"
#include "schedule/CalendarData.h"
#include "store/AppStore.h"
#include "support/FixedClock.h"
#include "support/StoreFixture.h"

#include <functional>
#include <limits>

using namespace vesmor;

namespace {

// Two payments that amounts hold one by one but not together: a book brought in from elsewhere
// or typed by mistake. Every figure built over them must read as too large or be left out, never
// show the 64-bit wrap of their sum (which would also be undefined behaviour on the way).
constexpr qint64 huge = std::numeric_limits<qint64>::max() / 2 + 10;

class TotalsPastTheBound : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        checking = makeAccount("Checking");
        makeTxn(checking, "2025-06-03", -huge, "Landlord", "Rent");
        makeTxn(checking, "2025-06-04", -huge, "Grocer", "Food");
        store->reload();
    }

    ReportItems juneItems() const
    {
        return reportItems(*store, checking, std::nullopt, QString("2025-06-01"), QString("2025-06-30"));
    }

    test::FixedClock clock {QDateTime(QDate(2025, 6, 30), QTime(12, 0))};
    qint64 checking = 0;
};

QString text(const std::optional<qint64>& cents)
{
    return Money::formatTotal(cents);
}

TEST_F(TotalsPastTheBound, EveryFigureReadsTooLargeOrIsLeftOut)
{
    const QString single = Money::format(-huge);
    const struct {
        const char* builder;
        std::function<QString()> figures;
        QString expected;
    } cases[] = {
        {"spending breakdown: chart total, list total and the groups that fit",
            [&] {
                SpendingBreakdown page(ReportKind::spending);
                page.setPeriodItems(*store, juneItems(), false);
                return text(page.totalCents()) + " | " + text(page.listTotal()) + " | "
                    + QString::number(page.groups().size());
            },
            "Too large | Too large | 2"},
        {"spending breakdown: a group past the bound is left out",
            [&] {
                ReportItems items = juneItems();
                for (qsizetype i = 0; i < items.size(); ++i) {
                    if (items.at(i).category == "Rent") {
                        ReportItem again = items.at(i);
                        again.id = 99;
                        items.append(again); // a second rent
                        break;
                    }
                }
                SpendingBreakdown page(ReportKind::spending);
                page.setItems(items, false);
                QStringList names;
                for (const ReportGroup& group : page.groups())
                    names << group.name;
                return text(page.totalCents()) + " | " + names.join(',');
            },
            "Too large | Food"},
        {"register chart: income, expenses and net",
            [&] {
                const RegisterChart::Totals totals = RegisterChart::totals(juneItems());
                return text(totals.income) + " | " + text(totals.expenses) + " | " + text(totals.net);
            },
            "0.00 | Too large | Too large"},
        {"register chart: the shares of the spending ring",
            [&] {
                QStringList shares;
                for (const int share : RegisterChart::shares(RegisterChart::slices(*store, juneItems(), {}, {})))
                    shares << QString::number(share);
                return shares.join(',');
            },
            "50,50"},
        {"register chart: the balance line stops where the balance leaves the bound",
            [&] {
                QStringList days;
                for (const RegisterChart::BalancePoint& point : RegisterChart::balanceSeries(
                         *store, *store->account(checking), {QString("2025-06-01"), QString("2025-06-30")}))
                    days << point.date.toString(Qt::ISODate);
                return days.join(',');
            },
            "2025-06-01,2025-06-03"},
        {"balance table: the balance is left out from the day it leaves the bound",
            [&] {
                const BalanceTable table
                    = balanceTable(*store, {*store->account(checking)}, GraphRange::threeMonths);
                const BalanceRow& row = table.rows.first();
                return row.tooLargeFrom.toString(Qt::ISODate) + " | " + text(row.values.last());
            },
            "2025-06-04 | Too large"},
        {"balance graph: net worth and assets leave out the days past the bound",
            [&] {
                const BalanceGraphData data = BalanceGraph::build(
                    *store, {BalanceGraphMode::netWorth, GraphRange::threeMonths, true, {}});
                QStringList shown;
                for (const GraphSeries& line : data.series.mid(0, 2)) {
                    qsizetype past = 0;
                    for (const GraphPoint& point : line.points)
                        past += point.date >= QDate(2025, 6, 4) ? 1 : 0;
                    shown << line.name + " " + QString::number(past);
                }
                return shown.join(',');
            },
            "Net Worth 0,Assets 0"},
        {"balance graph: a change past the bound",
            [&] {
                const GraphSeries line {"Checking", {{QDate(2025, 6, 1), huge}, {QDate(2025, 6, 2), -huge}}};
                return text(line.change()) + " | " + QString::number(*line.percent(), 'f', 0);
            },
            "Too large | -200"},
        {"calendar: the daily balance and its change",
            [&] {
                const CalendarMonthData month
                    = calendarData(*store, {}, QDate(2025, 6, 1), QDate(2025, 6, 30), false, true, false);
                return text(month.balances.value("2025-06-03")) + " | "
                    + QString::number(month.balances.contains("2025-06-04")) + " | "
                    + QString::number(month.changes.contains("2025-06-04"));
            },
            single + " | 0 | 0"},
        {"reconcile: cleared payments, cleared balance and difference",
            [&] {
                QList<Txn> rows;
                for (const qint64 cents : {-huge, -huge}) {
                    Txn row;
                    row.amountCents = cents;
                    row.cleared = "*";
                    rows << row;
                }
                const ReconcileRules::Totals totals = ReconcileRules::totals(0, rows);
                return text(totals.paymentsCents) + " | " + text(totals.clearedCents()) + " | "
                    + text(totals.differenceCents(0)) + " | " + text(totals.differenceCents(-huge));
            },
            "Too large | Too large | Too large | " + Money::format(huge)},
        {"budget drill: the ring's total and a group past the bound",
            [&] {
                BudgetSection home {"Home", {}};
                BudgetRow rent;
                rent.item.category = rent.item.group = "Rent";
                home.rows << rent;
                BudgetDrill drill(BudgetDrillTarget {QUuid::createUuid(), std::nullopt, QString("Rent")}, {home});
                QList<ReportItem> items;
                for (const char* category : {"Rent:Flat", "Rent:Garage", "Rent:Shed", "Rent:Shed"}) {
                    ReportItem item;
                    item.id = int(items.size());
                    item.date = "2025-06-03";
                    item.category = category;
                    item.amountCents = -huge;
                    items << item;
                }
                drill.setItems(items);
                QStringList names;
                for (const ReportGroup& group : drill.groups())
                    names << group.name;
                return text(drill.totalCents()) + " | " + names.join(',');
            },
            "Too large | Flat,Garage"},
        {"home income bar: the rest folded into Other",
            [&] {
                QList<CatNode> income;
                // Four huge rests: their 64-bit sum wraps round to a small positive 36 cents.
                for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}) {
                    CatNode node;
                    node.id = node.name = name;
                    node.total = income.size() < 6 ? 100 : huge;
                    income << node;
                }
                return QString::number(incomeSlices(income).size());
            },
            "6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.figures(), c.expected) << c.builder;
}

} // namespace
