// The Home page and the graphs as the user meets them on the book of a million transactions:
// each page's first show, and its refresh after one transaction of the last month was edited,
// each to a painted page.

#include "BenchSupport.h"
#include "PageTiming.h"

#include "core/DateUtil.h"
#include "graphs/BalanceGraphView.h"
#include "graphs/CashflowGraphView.h"
#include "graphs/CustomGraphView.h"
#include "graphs/GraphsView.h"
#include "home/HomeDashboard.h"
#include "home/MiniCalendarCard.h"
#include "store/AppStore.h"
#include "window/SidebarItem.h"

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

std::unique_ptr<AppStore> openBook(int transactions)
{
    bench::useBookClock(transactions);
    return bench::openBookCopy(transactions, QStringLiteral("pages-%1.vsm").arg(transactions));
}

// The balance graphs read a big book's balances beside the window.
bool balancesRead(QWidget& page)
{
    const auto* graph = page.findChild<BalanceGraphView*>();
    return !graph || !graph->reading();
}

// The cash-flow graphs read a big book's months beside the window.
bool monthsRead(QWidget& page)
{
    const auto* graph = page.findChild<CashflowGraphView*>();
    return !graph || !graph->reading();
}

// A graph of the book's whole span, each payee's its own series.
std::unique_ptr<QWidget> makeCustomGraph(AppStore& store)
{
    CustomGraph graph = CustomGraph::create();
    graph.config.dateRaw = QStringLiteral("All Dates");
    graph.measure = QStringLiteral("net");
    graph.groupBy = QStringLiteral("payee");
    graph.style = QStringLiteral("lines");
    return std::make_unique<CustomGraphView>(store, graph, false);
}

// The pages measured, by the benchmarks' second argument.
const struct {
    const char* name;
    bench::PageMaker make;
    bench::PageComplete complete;
} pages[] = {
    {"Home",
        [](AppStore& store) { return std::make_unique<HomeDashboard>(store, [](const SidebarItem&) {}); },
        // The year's figures, the insights and the small calendar's days are read beside the
        // window.
        [](QWidget& page) {
            const auto& home = static_cast<HomeDashboard&>(page);
            return home.data().stats && home.data().insights && !home.calendarCard()->reading();
        }},
    {"Account Balances",
        [](AppStore& store) { return std::make_unique<GraphsView>(store, GraphKind::accountBalance); },
        balancesRead},
    {"Net Worth", [](AppStore& store) { return std::make_unique<GraphsView>(store, GraphKind::netWorth); },
        balancesRead},
    {"Income and Expenses",
        [](AppStore& store) { return std::make_unique<GraphsView>(store, GraphKind::incomeExpenses); },
        monthsRead},
    {"Expenses", [](AppStore& store) { return std::make_unique<GraphsView>(store, GraphKind::expenses); },
        monthsRead},
    {"Custom graph, net by payee, All Dates", makeCustomGraph,
        // Its months are read beside the window.
        [](QWidget& page) { return !static_cast<CustomGraphView&>(page).reading(); }},
};

} // namespace

// From the page being made to its first paint, on a book whose figures were never read.
static void BM_PageFirstShow(benchmark::State& state)
{
    const auto& page = pages[state.range(1)];
    bench::timeFirstShow(
        state, [&state] { return openBook(int(state.range(0))); }, page.make, page.complete);
    state.SetLabel(page.name);
}
BENCHMARK(BM_PageFirstShow)
    ->ArgNames({"book", "page"})
    ->ArgsProduct({{1000000}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// From a committed edit of one transaction of the last month to the page painted again.
static void BM_PageAfterAnEdit(benchmark::State& state)
{
    const auto& page = pages[state.range(1)];
    const std::unique_ptr<AppStore> store = openBook(int(state.range(0)));
    const std::unique_ptr<QWidget> view = page.make(*store);
    const QDate today = DateUtil::today();
    bench::timeRefreshAfterAnEdit(
        state, *store, *view, DateUtil::iso(today.addMonths(-1)), DateUtil::iso(today), page.complete);
    state.SetLabel(page.name);
}
BENCHMARK(BM_PageAfterAnEdit)
    ->ArgNames({"book", "page"})
    ->ArgsProduct({{1000000}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond);
