// The graph data on big books: the balance histories of every account sampled over ten years,
// as the balance and net-worth graphs ask for them, the monthly sums of the cash-flow graphs over
// ten years, the shares of the allocation graph and custom graphs of several kinds, on synthetic
// books of 10,000, 100,000 and 1,000,000 transactions. The pages build their data again after
// every change of the store: the last argument of a benchmark (edit) is 0 for an unchanged file
// and 1 for one whose most recent transaction changed its amount before each round.

#include "BenchSupport.h"

#include "core/DateUtil.h"
#include "graphs/AllocationData.h"
#include "graphs/BalanceTable.h"
#include "graphs/CashflowData.h"
#include "graphs/CustomGraph.h"
#include "graphs/CustomGraphData.h"
#include "store/AppStore.h"

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

// The newest transaction of the book's last month is the one edited. The rounds measure a page
// that has built its data once already: a first build is read before them.
bench::EditBeforeRounds recentEdit(benchmark::State& state, bench::OpenBook& book, int editArgument)
{
    const QDate today = bench::cachedBookPlan(int(state.range(0))).today;
    return bench::EditBeforeRounds(book.store, DateUtil::iso(today.addMonths(-1)),
        DateUtil::iso(today.addDays(1)), state.range(editArgument) != 0);
}

void BM_BalanceTableAllAccountsTenYears(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    const QList<Account> accounts = book.store.accounts();
    bench::EditBeforeRounds edit = recentEdit(state, book, 1);
    balanceTable(book.store, accounts, GraphRange::tenYears);
    qsizetype samples = 0;
    for (auto _ : state) {
        edit.beforeRound(state);
        const BalanceTable table = balanceTable(book.store, accounts, GraphRange::tenYears);
        samples = table.dates.size();
        benchmark::DoNotOptimize(table.rows.size());
    }
    state.counters["accounts"] = double(accounts.size());
    state.counters["dates"] = double(samples);
    bench::failOnError(state, book.store);
}
BENCHMARK(BM_BalanceTableAllAccountsTenYears)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void cashflowTenYears(benchmark::State& state, GraphKind kind)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    const CashflowRequest request {kind, GraphRange::tenYears, ScopeChoice::all};
    bench::EditBeforeRounds edit = recentEdit(state, book, 1);
    Cashflow::build(book.store, request);
    qsizetype bars = 0;
    for (auto _ : state) {
        edit.beforeRound(state);
        const CashflowData data = Cashflow::build(book.store, request);
        bars = data.bars.size();
        benchmark::DoNotOptimize(data.expenseTotal);
    }
    state.counters["bars"] = double(bars);
    bench::failOnError(state, book.store);
}

void BM_CashflowExpensesTenYears(benchmark::State& state)
{
    cashflowTenYears(state, GraphKind::expenses);
}
BENCHMARK(BM_CashflowExpensesTenYears)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_CashflowIncomeExpensesTenYears(benchmark::State& state)
{
    cashflowTenYears(state, GraphKind::incomeExpenses);
}
BENCHMARK(BM_CashflowIncomeExpensesTenYears)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The page works the shares out afresh on every change of the store.
void BM_AllocationByAccount(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    const QList<Account>& accounts = book.store.accounts();
    for (auto _ : state) {
        const QList<AllocationSlice> byAccount = Allocation::slices(accounts, false);
        const QList<AllocationSlice> byType = Allocation::slices(accounts, true);
        benchmark::DoNotOptimize(byAccount.size() + byType.size());
    }
    state.counters["accounts"] = double(accounts.size());
}
BENCHMARK(BM_AllocationByAccount)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

// A custom graph built again after a change, as its page does: the lines of the graph's filter
// read from the book, signed, bucketed by period and folded into at most nine series.
namespace {

struct CustomGraphCase {
    const char* dates;
    const char* measure;
    const char* groupBy;
    const char* style;
};

const CustomGraphCase customGraphCases[] = {
    {"Last 12 Months", "expenses", "category", "bars"}, // a new graph
    {"All Dates", "expenses", "category", "bars"},
    {"All Dates", "net", "payee", "lines"},
    {"All Dates", "both", "tag", "bars"},
};

void BM_CustomGraphBuild(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    const CustomGraphCase& c = customGraphCases[state.range(1)];
    CustomGraph graph = CustomGraph::create();
    graph.config.dateRaw = QString::fromLatin1(c.dates);
    graph.measure = QString::fromLatin1(c.measure);
    graph.groupBy = QString::fromLatin1(c.groupBy);
    graph.style = QString::fromLatin1(c.style);
    bench::EditBeforeRounds edit = recentEdit(state, book, 2);
    CustomGraphData data = CustomGraphs::build(book.store, graph);
    for (auto _ : state) {
        edit.beforeRound(state);
        data = CustomGraphs::build(book.store, graph);
        benchmark::DoNotOptimize(data.cells.size());
    }
    state.SetLabel(QStringLiteral("%1, %2 by %3, %4").arg(c.dates, c.measure, c.groupBy, c.style).toStdString());
    state.counters["lines"] = double(data.lineCount);
    state.counters["cells"] = double(data.cells.size());
    bench::failOnError(state, book.store);
}
BENCHMARK(BM_CustomGraphBuild)
    ->ArgsProduct({{10000, 1000000}, {0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
