// The graph data on big books: the balance histories of every account sampled over ten years,
// as the balance and net-worth graphs ask for them, and custom graphs of several kinds, on
// synthetic books of up to 1,000,000 transactions.

#include "BenchSupport.h"

#include "graphs/BalanceTable.h"
#include "graphs/CustomGraph.h"
#include "graphs/CustomGraphData.h"
#include "store/AppStore.h"

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

void BM_BalanceTableAllAccountsTenYears(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    const QList<Account> accounts = book.store.accounts();
    qsizetype samples = 0;
    for (auto _ : state) {
        const BalanceTable table = balanceTable(book.store, accounts, GraphRange::tenYears);
        samples = table.dates.size();
        benchmark::DoNotOptimize(table.rows.size());
    }
    state.counters["accounts"] = double(accounts.size());
    state.counters["dates"] = double(samples);
    bench::failOnError(state, book.store);
}
BENCHMARK(BM_BalanceTableAllAccountsTenYears)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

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
    CustomGraphData data;
    for (auto _ : state) {
        data = CustomGraphs::build(book.store, graph);
        benchmark::DoNotOptimize(data.cells.size());
    }
    state.SetLabel(QStringLiteral("%1, %2 by %3, %4").arg(c.dates, c.measure, c.groupBy, c.style).toStdString());
    state.counters["lines"] = double(data.lineCount);
    state.counters["cells"] = double(data.cells.size());
    bench::failOnError(state, book.store);
}
BENCHMARK(BM_CustomGraphBuild)
    ->ArgsProduct({{10000, 1000000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

} // namespace
