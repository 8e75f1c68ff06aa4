// A user saving again and again while a page reads the whole book beside the window: every commit
// asks the reading to let go of the file, and after a few new starts the reading reads the rest of
// its pass from a copy of the book. Timed: the longest any one commit waited during one reading,
// which is how long the slowest Save of that stretch kept its typing in the editor.

#include "BenchSupport.h"

#include "database/BesideReading.h"
#include "database/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace vesmor;

namespace {

void BM_LongestCommitDuringAReading(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    Database& db = *book.store.db();
    qint64 passesSeen = 0;
    for (auto _ : state) {
        const auto passes = std::make_shared<std::atomic<int>>(0);
        BesideReading<qint64> reading;
        // A pass over every row, as long as the heavier pages' readings at this size.
        const bool started = reading.start(db, [passes](Database& reader) {
            ++*passes;
            Database::Statement statement = reader.prepare(QStringLiteral(
                "SELECT count(*) FROM (SELECT payee, sum(amount_cents) FROM transactions GROUP BY payee)"));
            return statement.step() ? statement.int64(0) : qint64(-1);
        });
        if (!started) {
            state.SkipWithError("the book was read at once, not beside");
            break;
        }
        double longest = 0;
        int commits = 0;
        while (reading.underway()) {
            QElapsedTimer commit;
            commit.start();
            db.run(QStringLiteral("UPDATE transactions SET memo = memo WHERE id = (SELECT MIN(id) FROM transactions)"));
            longest = std::max(longest, double(commit.nsecsElapsed()) / 1e9);
            ++commits;
            QThread::msleep(50);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        reading.take();
        passesSeen += passes->load();
        state.SetIterationTime(longest);
        state.counters["commits"] = commits;
    }
    state.counters["passes"] = benchmark::Counter(double(passesSeen), benchmark::Counter::kAvgIterations);
    bench::failOnError(state, book.store);
}
BENCHMARK(BM_LongestCommitDuringAReading)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
