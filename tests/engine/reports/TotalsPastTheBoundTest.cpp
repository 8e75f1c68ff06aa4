/*
 * Feeds amounts near half the 64-bit range to the builders behind reports, graphs, the calendar,
 * reconciling and budgets, and compares what they give with fixed text. The fixture writes two
 * payments whose sum is out of range and reloads the store; some cases read those rows back,
 * others build their own input in memory. The first test is a table of named lambdas that turn a
 * builder's result into one string, run one after another on the same store. The second test
 * replaces the rows so that the running balance leaves the range and later comes back into it.
 */
#include "budget/BudgetCompare.h"
#include "budget/BudgetDrill.h"
#include "budget/BudgetResult.h"
#include "budget/BudgetTrend.h"
#include "core/Money.h"
#include "database/Database.h"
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

// huge is 4611686018427387913, so two of them make 9223372036854775826, 19 above the largest
// qint64, and two of -huge lie 18 below the smallest. Both signs therefore leave the range at the
// second amount, while one amount always fits.
class TotalsPastTheBound : public test::StoreFixture {
protected:
    // The base has to run first, as the accounts and rows go into the store it sets up. The reload
    // comes last so that the balances the store holds include both payments.
    void SetUp() override
    {
        StoreFixture::SetUp();
        checking = makeAccount("Checking");
        // The balance is -huge on 3 June, which fits, and -2 * huge from 4 June on, which does
        // not. That makes 4 June the first day without a figure in the cases below.
        makeTxn(checking, "2025-06-03", -huge, "Landlord", "Rent");
        makeTxn(checking, "2025-06-04", -huge, "Grocer", "Food");
        store->reload();
    }

    // Both payments lie in this month, so the list has two items of -huge in different categories.
    ReportItems juneItems() const
    {
        return reportItems(*store, checking, std::nullopt, QString("2025-06-01"), QString("2025-06-30"));
    }

    // Ranges counted back from today, such as GraphRange::threeMonths, need a fixed day to take in
    // 3 and 4 June whenever the test runs.
    test::FixedClock clock {QDateTime(QDate(2025, 6, 30), QTime(12, 0))};
    qint64 checking = 0;
};

// An empty optional comes out as "Too large" and a filled one as a plain amount, so one string
// shows which of the two a builder returned. A bare qint64 converts to a filled optional.
QString text(const std::optional<qint64>& cents)
{
    return Money::formatTotal(cents);
}

// A plan of monthly items, each in force from January 2025 on.
BudgetPlan planOf(const QList<std::tuple<QString, QString, qint64>>& items)
{
    BudgetPlan plan;
    for (const auto& [category, section, cents] : items) {
        BudgetItem item;
        // Taken before the item is appended, so ids run from 1; the amount below is stored under
        // the same id, which is what ties the two together.
        item.id = plan.items.size() + 1;
        item.category = category;
        item.group = section;
        plan.items << item;
        plan.amounts[item.id] = {{QString("2025-01"), cents}};
    }
    return plan;
}

// Category and group get the same name, and the row has no item id, so rows made with equal names
// differ in nothing but their amounts.
BudgetRow budgetRow(const QString& category, qint64 monthly, qint64 spent)
{
    BudgetRow row;
    row.item.category = row.item.group = category;
    row.monthlyCents = monthly;
    row.monthSpentCents = spent;
    return row;
}

TEST_F(TotalsPastTheBound, EveryFigureReadsTooLargeOrIsLeftOut)
{
    const QString single = Money::format(-huge);
    // The figures are kept as functions, so building the table runs none of them. They capture the
    // test's locals by reference, which holds because the loop that calls them is in the same
    // body.
    const struct {
        const char* builder;
        std::function<QString()> figures;
        QString expected;
    } cases[] = {
        {"spending breakdown: chart total, list total and the groups that fit",
            [&] {
                // Rent and Food hold one payment each, so both groups fit and are listed; it is
                // their sum that has no figure.
                SpendingBreakdown page(ReportKind::spending);
                page.setPeriodItems(*store, juneItems(), false);
                return text(page.totalCents()) + " | " + text(page.listTotal()) + " | "
                    + QString::number(page.groups().size());
            },
            "Too large | Too large | 2"},
        {"spending breakdown: a group past the bound is left out",
            [&] {
                ReportItems items = juneItems();
                // Doubles the rent so that the Rent group itself reaches -2 * huge, while Food
                // stays at -huge and keeps its place.
                for (qsizetype i = 0; i < items.size(); ++i) {
                    if (items.at(i).category == "Rent") {
                        ReportItem again = items.at(i);
                        // A different id keeps the copy from passing for the same transaction.
                        again.id = 99;
                        items.append(again); // a second rent
                        // Without this the loop would come to the appended copy, which is a rent
                        // too, and go on appending, since items.size() is read anew on each round.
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
                // No money came in, so income is a true zero and not a missing figure; net is as
                // far out of range as the expenses.
                const RegisterChart::Totals totals = RegisterChart::totals(juneItems());
                return text(totals.income) + " | " + text(totals.expenses) + " | " + text(totals.net);
            },
            "0.00 | Too large | Too large"},
        {"register chart: the shares of the spending ring",
            [&] {
                // Two equal slices are half each, although the whole they are halves of does not
                // fit in 64 bits. The shares must not be worked out from a wrapped whole.
                QStringList shares;
                for (const int share : RegisterChart::shares(RegisterChart::slices(*store, juneItems(), {}, {})))
                    shares << QString::number(share);
                return shares.join(',');
            },
            "50,50"},
        {"register chart: the balance line stops where the balance leaves the bound",
            [&] {
                QStringList days;
                // The line has a point for the opening on 1 June and one for the payment on 3
                // June. Nothing follows from 4 June on, not even a point for the end of the range.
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
                // The row names the first day without a figure, and its last value is empty
                // because the balance never comes back into the range.
                const BalanceRow& row = table.rows.first();
                return row.tooLargeFrom.toString(Qt::ISODate) + " | " + text(row.values.last());
            },
            "2025-06-04 | Too large"},
        {"balance graph: net worth and assets leave out the days past the bound",
            [&] {
                const BalanceGraphData data = BalanceGraph::build(
                    *store, {BalanceGraphMode::netWorth, GraphRange::threeMonths, true, {}});
                QStringList shown;
                // Takes the first two lines and counts their points from 4 June on; a zero for
                // both means that neither draws a figure for those days.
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
                // The change is -huge - huge and does not fit, but the percentage does: -2 * huge
                // against a start of huge is -200.
                const GraphSeries line {"Checking", {{QDate(2025, 6, 1), huge}, {QDate(2025, 6, 2), -huge}}};
                return text(line.change()) + " | " + QString::number(*line.percent(), 'f', 0);
            },
            "Too large | -200"},
        {"calendar: the daily balance and its change",
            [&] {
                const CalendarMonthData month
                    = calendarData(*store, {}, QDate(2025, 6, 1), QDate(2025, 6, 30), false, true, false);
                // Asks contains() for 4 June because value() would give 0 for a missing day, which
                // could not be told from a real zero balance.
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
                // The cleared sum is -2 * huge. Against a statement of 0 the difference is 2 *
                // huge and does not fit, but against -huge it is -huge + 2 * huge = huge, which
                // does. So a missing cleared balance must not make the difference missing as well.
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
                // Flat and Garage have one payment of -huge and fit; Shed has two, so its group is
                // dropped. The names come back without the "Rent:" part that the drill is already
                // in.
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
        {"budget: a section whose budgets are past the bound, though the month's plan is not, leaves the "
         "month without figures",
            [&] {
                // July has no spending: only the plan's sums are at stake.
                // In this order the plan's own sum never leaves the bound on the way.
                const BudgetPlan plan = planOf({{"Travel", "Fun", huge}, {"Rebate", "Other", -huge},
                    {"Books", "Fun", huge}});
                // Clears what an earlier case may have left, so the message read below comes from
                // this budgetResult call.
                store->setErrorMessage(std::nullopt);
                const BudgetResult result = budgetResult(*store, plan, BudgetMonth::of(2025, 7));
                // left(26) keeps just the words "The amounts in this report", so the rest of the
                // message can be reworded without breaking the case.
                return text(plan.plannedExpenses(BudgetMonth::of(2025, 7))) + " | "
                    + QString::number(result.sections.size()) + " | "
                    + store->errorMessage().value_or("no message").left(26);
            },
            Money::format(huge) + " | 0 | The amounts in this report"},
        {"budget plan: planned expenses, a weekly income's monthly share and the month's expected income",
            [&] {
                BudgetPlan plan = planOf({{"Travel", "Fun", huge}, {"Books", "Fun", huge}});
                BudgetIncomeSource wages;
                wages.name = "Wages";
                wages.cents = huge / 2; // a year's 52 of them are more than 12 months can hold
                wages.freq = IncomeFreq::weekly;
                wages.startMonth = "2025-01";
                plan.income << wages;
                const BudgetMonth july = BudgetMonth::of(2025, 7);
                // 52 weeks of huge / 2 spread over 12 months are about 2.17 times huge, while the
                // range ends just below 2 times huge. The one source is too large by itself, and
                // so is the month's sum that includes it.
                return text(plan.plannedExpenses(july)) + " | " + text(plan.expectedIncome(wages, july)) + " | "
                    + text(plan.expectedIncome(july));
            },
            "Too large | Too large | Too large"},
        {"budget trend: the spending and the plan of the months past the bound",
            [&] {
                const BudgetPlan plan = planOf({{"Travel", "Fun", huge}, {"Books", "Fun", huge}});
                QStringList months;
                // The two months are May and June. May has no payments, so its spending is 0.00,
                // while June holds both; the plan of 2 * huge is out of range in either.
                for (const BudgetTrendPoint& point : budgetTrend(*store, plan, BudgetMonth::of(2025, 6), 2))
                    months << text(point.actualCents) + " of " + text(point.plannedCents);
                return months.join(',');
            },
            "0.00 of Too large,Too large of Too large"},
        {"budget compare: a category whose sum is past the bound is left out",
            [&] {
                BudgetResult current;
                current.month = BudgetMonth::of(2025, 7);
                // Four budgets of one category: their 64-bit sum wraps round to a small positive figure.
                current.sections << BudgetSection {"Fun", {budgetRow("Travel", huge, 0), budgetRow("Travel", huge, 0),
                    budgetRow("Travel", huge, 0), budgetRow("Travel", huge, 0), budgetRow("Books", 500, 0)}};
                // The copy has the same rows, so Books shows up twice, once for each month, and
                // Travel is missing from both.
                BudgetResult previous = current;
                previous.month = BudgetMonth::of(2025, 6);
                QStringList bars;
                for (const BudgetCompareEntry& entry :
                    budgetCompareEntries(current, previous, {}, BudgetCompareMeasure::budget))
                    bars << entry.category + " " + text(entry.cents);
                return bars.join(',');
            },
            "Books 5.00,Books 5.00"},
        {"home income bar: the rest folded into Other",
            [&] {
                QList<CatNode> income;
                // Four huge rests: their 64-bit sum wraps round to a small positive 36 cents.
                for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}) {
                    CatNode node;
                    node.id = node.name = name;
                    // The size is read before the node is appended, so A to F get 100 cents and G
                    // to J get huge.
                    node.total = income.size() < 6 ? 100 : huge;
                    income << node;
                }
                // The six small incomes keep their slices; a seventh would be an Other made from a
                // wrapped sum.
                return QString::number(incomeSlices(income).size());
            },
            "6"},
    };
    // EXPECT and not ASSERT, so a failing case does not hide the ones after it; the builder's name
    // in the message tells which one it was.
    for (const auto& c : cases)
        EXPECT_EQ(c.figures().toStdString(), c.expected.toStdString()) << c.builder;
}

// Near today the calendar starts its opening balances from the store's and takes the rows of the
// days shown off them; on the way the sum before the first day may leave the bound although every
// balance the store holds fits.
TEST_F(TotalsPastTheBound, ACalendarOpeningNearTodayReadsAsLeftOut)
{
    // Removes the fixture's payments. With the new rows the balance runs huge, 2 * huge, huge, 0
    // on 3, 4, 20 and 21 June, so it is out of range from the 4th to the 19th.
    store->db()->run("DELETE FROM transactions");
    makeTxn(checking, "2025-06-03", huge, "Windfall", "Gifts");
    makeTxn(checking, "2025-06-04", huge, "Windfall", "Gifts");
    makeTxn(checking, "2025-06-20", -huge, "Landlord", "Rent");
    makeTxn(checking, "2025-06-21", -huge, "Grocer", "Food");
    store->reload();
    // The rest rests on this: the store's own balance fits, and the overflow appears only in the
    // sum up to a day in between.
    ASSERT_EQ(store->account(checking)->balanceCents, 0);

    // A first day in the book's newer half, whose opening starts from the store's balance, and one in
    // its older half, summed from the table.
    for (const char* first : {"2025-06-18", "2025-06-10"}) {
        const CalendarMonthData month = calendarData(
            *store, {}, QDate::fromString(first, Qt::ISODate), QDate(2025, 6, 30), false, true, false);
        QStringList days;
        // The 18th and 19th still stand at 2 * huge and show a dash. The figures return on the
        // 20th, so an opening out of range must be carried on and not blank the whole window.
        for (const char* day : {"2025-06-18", "2025-06-19", "2025-06-20", "2025-06-21"})
            days << (month.balances.contains(day) ? Money::format(month.balances.value(day)) : QString("-"));
        EXPECT_EQ(days.join(','), "-,-," + Money::format(huge) + ",0.00") << first;
        // A balance left out for its size is not a failed read, so no failure may be reported.
        EXPECT_EQ(month.failure, QString()) << first;
    }
}

} // namespace
