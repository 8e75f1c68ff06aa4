// The insights engine on synthetic books of 10,000, 100,000 and 1,000,000 transactions: every
// detector over the last 24 months of the book, as the Insights page, Home and the sidebar's
// badge each run it on every change. Nothing is cached between calls, so each iteration is one
// such call. The counters tell how many lines were read and how many insights were found.

#include "BenchSupport.h"

#include "home/Insights.h"

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

void BM_Insights(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    // One call outside the timing, so that SQLite's page cache is warm for every iteration.
    qsizetype found = insights(book.store).size();
    for (auto _ : state) {
        const QList<Insight> all = insights(book.store);
        found = all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["lines"] = double(insightLines(book.store).size());
    state.counters["insights"] = double(found);
    bench::failOnError(state, book.store);
}
BENCHMARK(BM_Insights)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Reading the 24 months of lines alone, the part that grows with the book.
void BM_InsightLines(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(insightLines(book.store));
}
BENCHMARK(BM_InsightLines)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
