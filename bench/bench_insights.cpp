// The insights engine on synthetic books of 10,000, 100,000 and 1,000,000 transactions: every
// detector over the last 24 months of the book, as it runs once after every committed change for
// the Insights page, Home and the sidebar's badge together. Each iteration first commits a change
// (outside the timing), so that it measures that first call and not the list handed out again.
// The counters tell how many lines were read and how many insights were found.

#include "BenchSupport.h"

#include "database/Database.h"
#include "home/Insights.h"

#include "database/BesideReading.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

// A committed write that changes no figure: to the insights, a new state of the file.
void commitUnchangedRow(AppStore& store)
{
    store.db()->run(
        QStringLiteral("UPDATE accounts SET name = name WHERE id = (SELECT MIN(id) FROM accounts)"));
    store.bumpRevision();
}

void BM_Insights(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    // One call outside the timing, so that SQLite's page cache is warm for every iteration.
    qsizetype found = insights(book.store).size();
    for (auto _ : state) {
        state.PauseTiming();
        commitUnchangedRow(book.store);
        state.ResumeTiming();
        const QList<Insight> all = insights(book.store);
        found = all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["lines"] = double(insightLines(book.store).size());
    state.counters["insights"] = double(found);
    bench::failOnError(state, book.store);
}
BENCHMARK(BM_Insights)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A second call on the same state, as the badge makes after Home: the list handed out again.
void BM_InsightsAgain(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    benchmark::DoNotOptimize(insights(book.store));
    for (auto _ : state)
        benchmark::DoNotOptimize(insights(book.store));
    bench::failOnError(state, book.store);
}
BENCHMARK(BM_InsightsAgain)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Reading the 24 months of lines alone, the part that grows with the book.
void BM_InsightLines(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(insightLines(book.store));
}
BENCHMARK(BM_InsightLines)->Arg(1000000)->Unit(benchmark::kMillisecond);

// After a change too large to take in line by line (an import), the window is read again beside
// the window's thread. Timed: only the call on the window's thread that takes that reading in and
// hands out the list, which is what the sidebar's badge waits for once the reading is over.
void BM_InsightsTakenInAfterAReadingBeside(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    benchmark::DoNotOptimize(insights(book.store));
    for (auto _ : state) {
        state.PauseTiming();
        book.store.db()->run(QStringLiteral(
            "UPDATE transactions SET memo = memo WHERE id IN (SELECT id FROM transactions LIMIT 5000)"));
        book.store.bumpRevision();
        QEventLoop loop;
        QObject::connect(&besideReadings(), &BesideReadings::finished, &loop, &QEventLoop::quit);
        if (insightsAtHand(book.store)) {
            state.SkipWithError("the window was read at once, not beside");
            break;
        }
        loop.exec();
        state.ResumeTiming();
        benchmark::DoNotOptimize(insightsAtHand(book.store));
    }
    bench::failOnError(state, book.store);
}
BENCHMARK(BM_InsightsTakenInAfterAReadingBeside)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
