// The Spending tab of all accounts as the user meets it on the book of a million transactions:
// its first show, and its refresh after one transaction of the last month was edited, each to
// a painted page, over the last year (as it opens) and over all dates.

#include "BenchSupport.h"
#include "PageTiming.h"

#include "accounts/SpendingIncomeView.h"
#include "core/DateUtil.h"
#include "store/AppStore.h"
#include "widgets/DateFilterMenu.h"

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

std::unique_ptr<AppStore> openBook(int transactions)
{
    bench::useBookClock(transactions);
    return bench::openBookCopy(transactions, QStringLiteral("spending-tab-%1.vsm").arg(transactions));
}

// The tab as it opens, then on the period the user picks from its date menu.
std::unique_ptr<QWidget> makeSpendingTab(AppStore& store, DateOption period)
{
    auto tab = std::make_unique<SpendingIncomeView>(store, ReportKind::spending, std::nullopt);
    DateFilterMenu* dates = tab->dateMenu();
    if (dates->option() != period) {
        dates->setValues(period, dates->from(), dates->to());
        Q_EMIT dates->changed();
    }
    return tab;
}

bool tabComplete(QWidget& tab)
{
    return !static_cast<SpendingIncomeView&>(tab).reading();
}

DateOption periodArgument(const benchmark::State& state)
{
    return state.range(1) != 0 ? DateOption::all : DateOption::lastYear;
}

} // namespace

// From the tab being made to its first paint on the period; on a big book the period is read
// beside the window, and "complete_ms" tells when its breakdown shows.
static void BM_SpendingTabFirstShow(benchmark::State& state)
{
    bench::timeFirstShow(
        state, [&state] { return openBook(int(state.range(0))); },
        [&state](AppStore& store) { return makeSpendingTab(store, periodArgument(state)); }, tabComplete);
}
BENCHMARK(BM_SpendingTabFirstShow)
    ->ArgNames({"book", "allDates"})
    ->ArgsProduct({{1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// From a committed edit of one transaction of the last month to the tab painted again.
static void BM_SpendingTabAfterAnEdit(benchmark::State& state)
{
    const std::unique_ptr<AppStore> store = openBook(int(state.range(0)));
    const std::unique_ptr<QWidget> tab = makeSpendingTab(*store, periodArgument(state));
    const QDate today = DateUtil::today();
    bench::timeRefreshAfterAnEdit(
        state, *store, *tab, DateUtil::iso(today.addMonths(-1)), DateUtil::iso(today), tabComplete);
}
BENCHMARK(BM_SpendingTabAfterAnEdit)
    ->ArgNames({"book", "allDates"})
    ->ArgsProduct({{1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
