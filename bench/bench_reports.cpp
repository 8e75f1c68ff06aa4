// Every report type built by the report engine on synthetic books of 10,000, 100,000 and
// 1,000,000 transactions, for All Dates and for This Month. The counter peak_MiB is how far the
// process's resident memory rose above where it stood before the build (the kernel's high-water
// mark is reset first), so it counts what one build holds at its largest.

#include "BenchSupport.h"

#include "reports/ReportConfig.h"
#include "reports/ReportsEngine.h"

#include "reports/ReportQueries.h"


#include <malloc.h>

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

// Arguments: book size, report type (catalogue order), 1 for All Dates or 0 for This Month.
void BM_BuildReport(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    ReportConfig config = ReportConfig::forType(ReportTypes::all().at(int(state.range(1))));
    config.setDateOption(state.range(2) != 0 ? DateOption::all : DateOption::thisMonth);
    book.store.setErrorMessage(std::nullopt);
    state.SetLabel(ReportTypes::rawValue(config.type).toStdString());
    // One build outside the timing, so that SQLite's page cache is warm for every iteration.
    buildReport(book.store, config);
    qint64 peakKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Memory the last build freed goes back to the system first, or the next build would
        // reuse it unseen.
        if (qEnvironmentVariableIsEmpty("KEEP_HEAP"))
            malloc_trim(0);
        const qint64 before = bench::memoryKiB("VmRSS");
        bench::resetPeakMemory();
        state.ResumeTiming();
        const ReportOutput output = buildReport(book.store, config);
        benchmark::DoNotOptimize(&output);
        state.PauseTiming();
        peakKiB = std::max(peakKiB, bench::memoryKiB("VmHWM") - before);
        state.ResumeTiming();
    }
    bench::failOnError(state, book.store);
    state.counters["peak_MiB"] = double(peakKiB) / 1024.0;
}
BENCHMARK(BM_BuildReport)
    ->ArgNames({"rows", "type", "all"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The report lines of all dates alone: argument 1 asks for every column, 0 for the category only.
void BM_ReportLines(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    ReportConfig config = ReportConfig::forType(ReportType::thisMonth);
    config.setDateOption(DateOption::all);
    const unsigned columns = state.range(1) != 0 ? allColumns : unsigned(categoryColumn);
    qsizetype lines = reportLines(book.store, config, columns).size(); // warms the page cache
    for (auto _ : state)
        lines = reportLines(book.store, config, columns).size();
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ReportLines)
    ->ArgNames({"rows", "all"})
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace
