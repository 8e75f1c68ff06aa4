// The central store on big books: opening a data file, reloading the published summary, and the
// statements behind the register and the spending and income breakdowns, on synthetic books of
// 10,000, 100,000 and 1,000,000 transactions. The register and breakdown statements are run as
// text here, so their figures do not hang on the code that builds them.
//
// Books are written once into the book cache (see BenchSupport.h); the first run of a size
// spends some seconds writing it.

#include "BenchSupport.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "core/Models.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "graphs/RegisterChart.h"
#include "register/RegisterQueries.h"
#include "reports/FollowedReportItems.h"
#include "reports/ReportFilters.h"
#include "store/AppStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vesmor;

namespace {

using bench::failOnError;
using bench::freshCopy;
using bench::openBook;
using bench::openForStore;
using bench::OpenBook;
using bench::useBookClock;

// Opening a book that has been opened before: the connection, the schema check of migrate,
// the per-connection settings, and the first reload of the store.
void BM_OpenMigrateReload(benchmark::State& state)
{
    const int size = int(state.range(0));
    const QString path = openBook(size).path;
    AppStore store;
    for (auto _ : state) {
        store.setDatabase(bench::openForStore(path));
        store.reload();
        state.PauseTiming();
        store.setDatabase(nullptr);
        state.ResumeTiming();
    }
    failOnError(state, store);
}
BENCHMARK(BM_OpenMigrateReload)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Opening a book for the first time: as above, plus whatever the first opening adds to the
// file. The counter prepare_ms is the part spent in the per-connection preparation.
void BM_FirstOpen(benchmark::State& state)
{
    const int size = int(state.range(0));
    bench::useScratchSettings();
    bench::useBookClock(size);
    AppStore store;
    double prepareSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.setDatabase(nullptr);
        const QString path = bench::freshCopy(size, QStringLiteral("first-open.vsm"));
        state.ResumeTiming();
        auto db = std::make_unique<Database>(path);
        db->migrate();
        QElapsedTimer timer;
        timer.start();
        prepareConnection(*db);
        prepareSeconds += double(timer.nsecsElapsed()) / 1e9;
        store.setDatabase(std::move(db));
        store.reload();
    }
    failOnError(state, store);
    store.setDatabase(nullptr);
    QFile::remove(bench::scratchFolder() + QStringLiteral("/first-open.vsm"));
    state.counters["prepare_ms"] = prepareSeconds * 1000 / double(state.iterations());
}
BENCHMARK(BM_FirstOpen)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A reload with nothing changed since the last one.
void BM_Reload(benchmark::State& state)
{
    AppStore& store = openBook(int(state.range(0))).store;
    for (auto _ : state)
        store.reload();
    failOnError(state, store);
}
BENCHMARK(BM_Reload)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The common case: one transaction saved (payee, amount and date changed), then the reload that
// ends every saving feature.
void BM_EditAndReload(benchmark::State& state)
{
    OpenBook& book = openBook(int(state.range(0)));
    AppStore& store = book.store;
    const qint64 rows = book.summary.transactions;
    qint64 round = 0;
    for (auto _ : state) {
        const qint64 id = 1 + (round * 7919) % rows;
        store.db()->run(
            "UPDATE transactions SET payee = ?, amount_cents = amount_cents - 1, date = ? WHERE id = ?",
            {QStringLiteral("Edited Payee %1").arg(round % 50),
                QStringLiteral("2025-06-%1").arg(1 + round % 28, 2, 10, QLatin1Char('0')), id});
        store.reload();
        ++round;
    }
    failOnError(state, store);
}
BENCHMARK(BM_EditAndReload)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The costlier kind of edit for reload: the newest transaction of the book is deleted, so its
// payee's and category's latest rows go and their ranks are read again.
void BM_DeleteNewestAndReload(benchmark::State& state)
{
    AppStore& store = openBook(int(state.range(0))).store;
    for (auto _ : state) {
        store.db()->run("DELETE FROM transactions WHERE id = (SELECT id FROM transactions WHERE payee <> '' "
                        "ORDER BY date DESC, id DESC LIMIT 1)");
        store.reload();
    }
    failOnError(state, store);
}
BENCHMARK(BM_DeleteNewestAndReload)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A reload after another connection changed the file (the replacing import), which must not
// trust anything remembered from earlier reloads.
void BM_ReloadCold(benchmark::State& state)
{
    AppStore& store = openBook(int(state.range(0))).store;
    for (auto _ : state) {
        store.invalidateReloadCaches();
        store.reload();
    }
    failOnError(state, store);
}
BENCHMARK(BM_ReloadCold)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What the change log of reload costs a bulk write on the store's connection (argument 1),
// against a connection without it (argument 0): 20,000 rows inserted in one transaction, then
// rolled back so the book stays as it was.
void BM_BulkInsertWithChangeLog(benchmark::State& state)
{
    OpenBook& book = openBook(100000);
    const bool logged = state.range(0) != 0;
    std::unique_ptr<Database> plain = logged ? nullptr : std::make_unique<Database>(book.path);
    Database& db = logged ? *book.store.db() : *plain;
    constexpr int rows = 20000;
    for (auto _ : state) {
        Database::Transaction transaction(db);
        Database::Statement insert
            = db.prepare("INSERT INTO transactions(account_id, date, payee, amount_cents, "
                         "category) VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < rows; ++i) {
            insert.bind({book.summary.largestAccountID, QStringLiteral("2025-06-30"),
                QStringLiteral("Bulk Payee %1").arg(i % 300), qint64(-100 - i),
                QStringLiteral("Food:Groceries")});
            insert.step();
        }
        // Leaving the scope rolls the rows back, and their log with them.
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BulkInsertWithChangeLog)->ArgName("logged")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The register of the book's largest account, without filters.
void BM_RegisterOneAccount(benchmark::State& state)
{
    OpenBook& book = openBook(int(state.range(0)));
    RegisterQuery query;
    query.accountID = book.summary.largestAccountID;
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<Txn> txns = transactions(book.store, query);
        rows = txns.size();
        benchmark::DoNotOptimize(txns.constData());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RegisterOneAccount)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The all-accounts register, which stops at 100,000 rows.
void BM_RegisterAllAccounts(benchmark::State& state)
{
    OpenBook& book = openBook(int(state.range(0)));
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<Txn> txns = transactions(book.store, RegisterQuery());
        rows = txns.size();
        benchmark::DoNotOptimize(txns.constData());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RegisterAllAccounts)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The breakdown items of all accounts shown in reports: argument 1 is Last 12 Months, 0 All Dates.
void BM_ReportItems(benchmark::State& state)
{
    OpenBook& book = openBook(int(state.range(0)));
    const bool lastYear = state.range(1) != 0;
    std::optional<QString> from;
    std::optional<QString> to;
    if (lastYear) {
        const QDate today = DateUtil::today();
        from = DateUtil::iso(today.addYears(-1));
        to = DateUtil::iso(today);
    }
    qsizetype rows = 0;
    for (auto _ : state) {
        const ReportItems items = reportItems(book.store, std::nullopt, std::nullopt, from, to);
        rows = items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReportItems)
    ->ArgNames({"rows", "last12"})
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The same items as a page that shows them keeps them: read again on an unchanged book (edit 0),
// or after one transaction of the last month was edited (edit 1).
void BM_ReportItemsFollowed(benchmark::State& state)
{
    OpenBook& book = openBook(int(state.range(0)));
    const QDate today = DateUtil::today();
    std::optional<QString> from;
    std::optional<QString> to;
    if (state.range(1) != 0) {
        from = DateUtil::iso(today.addYears(-1));
        to = DateUtil::iso(today);
    }
    bench::EditBeforeRounds edit(
        book.store, DateUtil::iso(today.addMonths(-1)), DateUtil::iso(today.addDays(1)), state.range(2) != 0);
    FollowedReportItems followed;
    followed.read(book.store, std::nullopt, std::nullopt, from, to);
    qsizetype rows = 0;
    for (auto _ : state) {
        edit.beforeRound(state);
        rows = followed.read(book.store, std::nullopt, std::nullopt, from, to).size();
    }
    state.counters["rows"] = double(rows);
    failOnError(state, book.store);
}
BENCHMARK(BM_ReportItemsFollowed)
    ->ArgNames({"rows", "last12", "edit"})
    ->ArgsProduct({{100000, 1000000}, {1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The slices of the chart strip above a register in its Spending mode over all dates of all
// accounts, from the items already read: what the strip works out again on every refresh.
void BM_RegisterChartSlices(benchmark::State& state)
{
    OpenBook& book = openBook(int(state.range(0)));
    const auto items = reportItems(book.store, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    qsizetype slices = 0;
    for (auto _ : state)
        slices = RegisterChart::slices(book.store, items, {}, {}).size();
    state.counters["slices"] = double(slices);
}
BENCHMARK(BM_RegisterChartSlices)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The strip's trend over all dates of all accounts, from the items already read.
void BM_RegisterChartTrend(benchmark::State& state)
{
    OpenBook& book = openBook(int(state.range(0)));
    const auto items = reportItems(book.store, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    qsizetype buckets = 0;
    for (auto _ : state)
        buckets = RegisterChart::buckets(items, {}, DateUtil::today()).size();
    state.counters["buckets"] = double(buckets);
}
BENCHMARK(BM_RegisterChartTrend)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
