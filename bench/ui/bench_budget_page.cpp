// The budget page as the user meets it on the book of a million transactions: its first show,
// and its refresh after one transaction of the shown month was edited, each to a painted page.

#include "BenchSupport.h"
#include "PageTiming.h"

#include "budget/BudgetChanges.h"
#include "budget/BudgetMonth.h"
#include "budget/BudgetTrendChart.h"
#include "budget/BudgetView.h"
#include "database/Database.h"
#include "store/AppStore.h"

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

BudgetMonth shownMonth(int transactions)
{
    const QDate today = bench::cachedBookPlan(transactions).today;
    return BudgetMonth::of(today.year(), today.month());
}

std::unique_ptr<AppStore> openBook(int transactions)
{
    bench::useBookClock(transactions);
    std::unique_ptr<AppStore> store
        = bench::openBookCopy(transactions, QStringLiteral("budget-page-%1.vsm").arg(transactions));
    budgetTheLargestSpending(*store, shownMonth(transactions));
    return store;
}

std::unique_ptr<QWidget> makeBudgetPage(AppStore& store)
{
    return std::make_unique<BudgetView>(store);
}

// The trend's months of a big book are read beside the window.
bool budgetPageComplete(QWidget& page)
{
    return !static_cast<BudgetView&>(page).trendChart()->reading();
}

} // namespace

// From the page being made to its first paint, on a book whose figures were never read.
static void BM_BudgetPageFirstShow(benchmark::State& state)
{
    bench::timeFirstShow(
        state, [&state] { return openBook(int(state.range(0))); }, makeBudgetPage, budgetPageComplete);
}
BENCHMARK(BM_BudgetPageFirstShow)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

// From a committed edit of one transaction of the shown month to the page painted again.
static void BM_BudgetPageAfterAnEdit(benchmark::State& state)
{
    const int transactions = int(state.range(0));
    const std::unique_ptr<AppStore> store = openBook(transactions);
    const std::unique_ptr<QWidget> page = makeBudgetPage(*store);
    const BudgetMonth month = shownMonth(transactions);
    bench::timeRefreshAfterAnEdit(state, *store, *page, month.startISO(), month.endISO(), budgetPageComplete);
}
BENCHMARK(BM_BudgetPageAfterAnEdit)->Arg(1000000)->Unit(benchmark::kMillisecond);
