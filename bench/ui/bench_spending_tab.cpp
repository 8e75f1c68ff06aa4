// The Spending tab of all accounts as the user meets it on the book of a million transactions:
// its first show, and its refresh after one transaction of the last month was edited, each to
// a painted page, over the last year (as it opens) and over all dates.

#include "BenchSupport.h"

#include "accounts/SpendingIncomeView.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "store/AppStore.h"
#include "widgets/DateFilterMenu.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

struct OpenSpending {
    std::unique_ptr<AppStore> store;
    std::unique_ptr<SpendingIncomeView> view;
};

OpenSpending openSpending(int transactions)
{
    OpenSpending open;
    bench::useBookClock(transactions);
    open.store = bench::openBookCopy(transactions, QStringLiteral("spending-tab-%1.vsm").arg(transactions));
    open.view = std::make_unique<SpendingIncomeView>(*open.store, ReportKind::spending, std::nullopt);
    open.view->resize(1440, 900);
    return open;
}

// The period as a user picks it from the tab's date menu.
void showPeriod(SpendingIncomeView& view, DateOption option)
{
    DateFilterMenu* dates = view.dateMenu();
    if (dates->option() == option)
        return;
    dates->setValues(option, dates->from(), dates->to());
    Q_EMIT dates->changed();
}

DateOption periodArgument(const benchmark::State& state)
{
    return state.range(1) != 0 ? DateOption::all : DateOption::lastYear;
}

} // namespace

// From the tab being shown on the period to its first paint.
static void BM_SpendingTabFirstShow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        OpenSpending open = openSpending(int(state.range(0)));
        state.ResumeTiming();
        showPeriod(*open.view, periodArgument(state));
        open.view->show();
        QCoreApplication::processEvents();
        open.view->grab();
        state.PauseTiming();
        open.view.reset();
        open.store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpendingTabFirstShow)
    ->ArgNames({"book", "allDates"})
    ->ArgsProduct({{1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// From a committed edit of one transaction of the last month to the tab painted again.
static void BM_SpendingTabAfterAnEdit(benchmark::State& state)
{
    OpenSpending open = openSpending(int(state.range(0)));
    showPeriod(*open.view, periodArgument(state));
    open.view->show();
    QCoreApplication::processEvents();
    const QDate today = DateUtil::today();
    const qint64 edited = bench::newestTransactionBetween(
        *open.store, DateUtil::iso(today.addMonths(-1)), DateUtil::iso(today));
    qint64 step = 1;
    for (auto _ : state) {
        open.store->db()->run(
            "UPDATE transactions SET amount_cents = amount_cents + ? WHERE id = ?", {step, edited});
        step = -step;
        open.store->reload();
        QCoreApplication::processEvents();
        open.view->grab();
    }
}
BENCHMARK(BM_SpendingTabAfterAnEdit)
    ->ArgNames({"book", "allDates"})
    ->ArgsProduct({{1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
