#include "BenchSupport.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "register/RegisterQueries.h"
#include "schedule/CalendarData.h"
#include "schedule/CalendarWeeks.h"
#include "schedule/ScheduledList.h"
#include "store/AppStore.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

constexpr qint64 account = 1;

// A book of `count` series in one account, every frequency in turn, started over the last ten
// years with the done counts of a user who keeps up: each series' next occurrence is near today.
std::unique_ptr<AppStore> storeWithSeries(int count)
{
    const QString file = bench::scratchFolder() + QStringLiteral("/series-%1.vsm").arg(count);
    QFile::remove(file);
    {
        Database db(file);
        db.migrate();
        Database::Transaction transaction(db, "BEGIN IMMEDIATE;");
        db.run("INSERT INTO accounts(id, name, kind) VALUES (?, 'Checking', 'checking')", {account});
        const QStringList frequencies {"Daily", "Weekly", "Monthly", "Yearly", "Every two weeks",
            "Twice a month", "Every four weeks", "Quarterly", "Twice a year", "To pay estimated taxes"};
        const QDate today = DateUtil::today();
        for (int i = 0; i < count; ++i) {
            ScheduledItem item;
            item.rule.frequency = *ScheduleFrequencies::fromRaw(frequencies.at(i % frequencies.size()));
            item.rule.start = today.addDays(-(i * 37) % 3650);
            item.rule.dayOfMonth = i % 31 + 1;
            const qint64 done = item.rule.occurrences(1'000'000, today.addDays(-1)).size();
            db.run("INSERT INTO scheduled(account_id, payee, amount_cents, freq, day_of_month, start_date, "
                   "done_count) VALUES (?,?,?,?,?,?,?)",
                {account, QStringLiteral("Payee %1").arg(i), -1000 - i,
                    frequencies.at(i % frequencies.size()), item.rule.dayOfMonth,
                    DateUtil::iso(item.rule.start), done});
        }
        transaction.commit();
    }
    auto database = std::make_unique<Database>(file);
    prepareConnection(*database);
    auto store = std::make_unique<AppStore>();
    store->setDatabase(std::move(database));
    store->reload();
    return store;
}

} // namespace

// The occurrence rows a one-account register adds on every load, for a book of N series.
static void BM_RegisterOccurrences(benchmark::State& state)
{
    bench::useScratchSettings();
    const auto store = storeWithSeries(int(state.range(0)));
    RegisterQuery query;
    query.accountID = account;
    qsizetype rows = 0;
    for (auto _ : state) {
        const OccurrenceRows occurrences = registerOccurrences(*store, query, 45);
        rows = occurrences.txns.size();
        benchmark::DoNotOptimize(occurrences);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RegisterOccurrences)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The Scheduled Transactions page's lines: every series read, its next date found and described.
static void BM_ScheduledPageLines(benchmark::State& state)
{
    bench::useScratchSettings();
    const auto store = storeWithSeries(int(state.range(0)));
    const QStringList weekdays = weekdayNames();
    for (auto _ : state) {
        const QList<ScheduledLine> lines
            = scheduledLines(*store, schedules(*store), DateUtil::today(), weekdays);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ScheduledPageLines)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The longest walk a series can ask for: a daily series ten years old, its next occurrence today.
static void BM_OccurrenceWalkDecadeDaily(benchmark::State& state)
{
    ScheduleRule rule;
    rule.frequency = ScheduleFrequency::daily;
    rule.start = QDate(2015, 1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(rule.occurrences(3652 + 40, QDate(2025, 2, 15)));
}
BENCHMARK(BM_OccurrenceWalkDecadeDaily)->Unit(benchmark::kMicrosecond);

// One load of the calendar page on a synthetic book of N transactions, everything shown.
// Arguments: book size; 1 to put the window ten years back; 1 for the load after the window grew
// by 26 weeks at its start, with the opening sums of the earlier load kept.
static void BM_CalendarWindow(benchmark::State& state)
{
    bench::OpenBook& book = bench::openBook(int(state.range(0)));
    const QDate month
        = CalendarWeeks::firstOfMonth(DateUtil::today().addYears(state.range(1) != 0 ? -10 : 0));
    CalendarWindow window;
    window.setup(month);
    const QDate to = CalendarWeeks::weekStart(window.lastWeek).addDays(6);
    const ReportConfig config = ReportConfig::forType(ReportType::thisMonth);
    CalendarOpeningCache kept;
    calendarData(book.store, config, CalendarWeeks::weekStart(window.firstWeek), to, true, true, true, &kept);
    const bool grown = state.range(2) != 0;
    const QDate from = CalendarWeeks::weekStart(window.firstWeek - (grown ? 26 : 0));
    qint64 entries = 0;
    for (auto _ : state) {
        CalendarOpeningCache cache = kept;
        const CalendarMonthData data
            = calendarData(book.store, config, from, to, true, true, true, grown ? &cache : nullptr);
        entries = 0;
        for (const QList<CalendarEntry>& day : data.entries)
            entries += day.size();
        if (!data.failure.isEmpty())
            state.SkipWithError(data.failure.toStdString().c_str());
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_CalendarWindow)
    ->ArgNames({"rows", "past", "grown"})
    ->ArgsProduct({{100000, 1000000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
