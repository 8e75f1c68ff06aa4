// What the Home page reads after every committed change, on the synthetic book of a million
// transactions: the two category summaries with the debt payments, the insight counts, the
// month's budget, the transactions entered last, the reminders, the credit limits and the small
// calendar's dots for its first ten and a half months, and the sidebar's insight badge after it.
// Each iteration first commits a change (outside the timing), so nothing remembered for the
// earlier state of the file is used.

#include "BenchSupport.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "home/HomeLoad.h"
#include "home/Insights.h"
#include "home/MiniCalendar.h"
#include "schedule/CalendarWeeks.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vesmor;

namespace {

constexpr int bookSize = 1000000;

MiniCalendarData calendarAroundToday(AppStore& store)
{
    CalendarWindow window;
    window.setup(CalendarWeeks::firstOfMonth(DateUtil::today()));
    return loadMiniCalendar(store, window.firstWeek, window.lastWeek);
}

// The book with what a household adds to it: a budget of its ten most spent-in categories and
// a dozen scheduled payments, a weekly one among them.
AppStore& householdBook()
{
    static std::unique_ptr<AppStore> store = [] {
        std::unique_ptr<AppStore> opened = bench::openBookCopy(bookSize, QStringLiteral("home.vsm"));
        Database& db = *opened->db();
        const QString month = DateUtil::today().toString(u"yyyy-MM");
        const QStringList categories = db.query<QString>(
            "SELECT category FROM transactions WHERE category <> '' AND amount_cents < 0 GROUP BY category "
            "ORDER BY SUM(amount_cents) LIMIT 10",
            {}, [](const Database::Row& row) { return row.text(0); });
        for (const QString& category : categories) {
            const qint64 item = db.run("INSERT INTO budget_items(category) VALUES (?)", {category});
            db.run("INSERT INTO budget_amounts(item_id, month, cents) VALUES (?, ?, 50000)", {item, month});
        }
        const qint64 account = db.query<qint64>("SELECT id FROM accounts WHERE kind = 'checking' LIMIT 1", {},
                                     [](const Database::Row& row) { return row.int64(0); })
                                   .value(0);
        for (int i = 0; i < 12; ++i) {
            db.run("INSERT INTO scheduled(account_id, payee, amount_cents, freq, day_of_month, start_date) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                {account, QStringLiteral("Bill %1").arg(i), qint64(-1000 * (i + 1)),
                    i == 0 ? QStringLiteral("Weekly") : QStringLiteral("Monthly"), 1 + i * 2,
                    DateUtil::iso(DateUtil::today().addYears(-1))});
        }
        opened->reload();
        return opened;
    }();
    return *store;
}

// A committed write that changes no figure: to what remembers a result, a new state of the file.
void commitUnchangedRow(AppStore& store)
{
    store.db()->run(
        QStringLiteral("UPDATE accounts SET name = name WHERE id = (SELECT MIN(id) FROM accounts)"));
    store.bumpRevision();
}

// A committed edit of one recent transaction, as a user makes in the register: its memo.
void commitEditedTransaction(AppStore& store, int round)
{
    store.db()->run(
        QStringLiteral("UPDATE transactions SET memo = ? WHERE id = (SELECT MAX(id) FROM transactions "
                       "WHERE transfer_account = '' AND payee <> '')"),
        {QStringLiteral("edit %1").arg(round)});
    store.bumpRevision();
}

// Argument 0: after an account row is written again; 1: after one transaction is edited.
void BM_HomeReload(benchmark::State& state)
{
    AppStore& store = householdBook();
    benchmark::DoNotOptimize(loadHome(store)); // SQLite's page cache warm for every iteration
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0) == 0)
            commitUnchangedRow(store);
        else
            commitEditedTransaction(store, ++round);
        state.ResumeTiming();
        HomeData data = loadHome(store);
        MiniCalendarData calendar = calendarAroundToday(store);
        const int badge = insightSummary(store).total();
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(calendar);
        benchmark::DoNotOptimize(badge);
    }
    bench::failOnError(state, store);
}
BENCHMARK(BM_HomeReload)->ArgName("editTxn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The parts, to see where the time goes.
void BM_HomeStats(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(bookSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(homeStats(book.store));
}
BENCHMARK(BM_HomeStats)->Unit(benchmark::kMillisecond);

void BM_HomeInsightCounts(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(bookSize);
    for (auto _ : state) {
        state.PauseTiming();
        commitUnchangedRow(book.store);
        state.ResumeTiming();
        benchmark::DoNotOptimize(insightSummary(book.store));
    }
}
BENCHMARK(BM_HomeInsightCounts)->Unit(benchmark::kMillisecond);

void BM_HomeCalendar(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(bookSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(calendarAroundToday(book.store));
}
BENCHMARK(BM_HomeCalendar)->Unit(benchmark::kMillisecond);

} // namespace
