// The graph data on big books: the balance histories of every account sampled over ten years,
// as the balance and net-worth graphs ask for them, on synthetic books of 10,000, 100,000 and
// 1,000,000 transactions.

#include "BenchSupport.h"

#include "graphs/BalanceTable.h"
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
