// The budget page as the user meets it on the book of a million transactions: its first show,
// and its refresh after one transaction of the shown month was edited, each to a painted page.

#include "BenchSupport.h"

#include "budget/BudgetChanges.h"
#include "budget/BudgetMonth.h"
#include "budget/BudgetView.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

// The book's twelve most spent-in categories of the last year become monthly budget lines.
void budgetTheLargestSpending(AppStore& store, const BudgetMonth& month)
{
    const BudgetMonth start = month.plus(-12);
    const QList<std::pair<QString, qint64>> spending = store.db()->query<std::pair<QString, qint64>>(
        "SELECT category, -SUM(amount_cents) FROM transactions WHERE category <> '' AND transfer_account = "
        "'' "
        "AND amount_cents < 0 AND date >= ? GROUP BY category ORDER BY 2 DESC LIMIT 12",
        {start.startISO()}, [](const Database::Row& row) {
            return std::pair {row.text(0), row.int64(1)};
        });
    for (const auto& [category, cents] : spending)
        addBudgetItem(store, category, QStringLiteral("Essentials"), BudgetFreq::monthly, std::nullopt,
            cents / 12, start);
}

struct OpenBudget {
    std::unique_ptr<AppStore> store;
    std::unique_ptr<BudgetView> view;
    BudgetMonth month;
};

OpenBudget openBudget(int transactions)
{
    OpenBudget open;
    bench::useBookClock(transactions);
    open.store = bench::openBookCopy(transactions, QStringLiteral("budget-page-%1.vsm").arg(transactions));
    const QDate today = bench::cachedBookPlan(transactions).today;
    open.month = BudgetMonth::of(today.year(), today.month());
    budgetTheLargestSpending(*open.store, open.month);
    open.view = std::make_unique<BudgetView>(*open.store);
    open.view->resize(1440, 900);
    return open;
}

} // namespace

// From the page being shown to its first paint, on a book whose figures were never read.
static void BM_BudgetPageFirstShow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        OpenBudget open = openBudget(int(state.range(0)));
        state.ResumeTiming();
        open.view->show();
        QCoreApplication::processEvents();
        open.view->grab();
        state.PauseTiming();
        open.view.reset();
        open.store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BudgetPageFirstShow)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

// From a committed edit of one transaction of the shown month to the page painted again: the
// store's reload, the page's figures and its rows.
static void BM_BudgetPageAfterAnEdit(benchmark::State& state)
{
    OpenBudget open = openBudget(int(state.range(0)));
    open.view->show();
    QCoreApplication::processEvents();
    Database& db = *open.store->db();
    const qint64 edited
        = bench::newestTransactionBetween(*open.store, open.month.startISO(), open.month.endISO());
    qint64 step = 1;
    for (auto _ : state) {
        db.run("UPDATE transactions SET amount_cents = amount_cents + ? WHERE id = ?", {step, edited});
        step = -step;
        open.store->reload();
        QCoreApplication::processEvents();
        open.view->grab();
    }
}
BENCHMARK(BM_BudgetPageAfterAnEdit)->Arg(1000000)->Unit(benchmark::kMillisecond);
