// The budget on big books: one month computed against spending, the twelve months of spending
// history the item dialog averages over, and everything the budget page recomputes on a change,
// on synthetic books of 10,000, 100,000 and 1,000,000 transactions with a household-sized plan
// (twenty budgeted categories, some quarterly and annual, and two income sources).

#include "BenchSupport.h"

#include "budget/BudgetChanges.h"
#include "budget/BudgetHistory.h"
#include "budget/BudgetPlanLoad.h"
#include "budget/BudgetResult.h"
#include "budget/BudgetTrend.h"
#include "database/Database.h"
#include "reports/ReportFilters.h"
#include "store/AppStore.h"

#include <QSet>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace vesmor;

namespace {

struct BudgetBook {
    AppStore store;
    BudgetMonth month;
    BudgetPlan plan;
};

// The book's most spent-in expense categories become budget lines from a year back, every
// fifth one quarterly and every seventh annual; its largest income category and its most
// frequent depositor become income sources.
void writePlan(BudgetBook& book)
{
    Database& db = *book.store.db();
    const BudgetMonth start = book.month.plus(-12);
    const QSet<QString> known(book.store.categoryNames().cbegin(), book.store.categoryNames().cend());
    const QList<std::pair<QString, qint64>> spending = db.query<std::pair<QString, qint64>>(
        "SELECT category, -SUM(amount_cents) FROM transactions WHERE category <> '' AND transfer_account = "
        "'' "
        "AND amount_cents < 0 AND date >= ? GROUP BY category ORDER BY 2 DESC",
        {start.startISO()}, [](const Database::Row& row) {
            return std::pair {row.text(0), row.int64(1)};
        });
    int added = 0;
    for (const auto& [category, cents] : spending) {
        if (added == 20 || isIncomeCategory(book.store, category, known))
            continue;
        const BudgetFreq freq = added % 7 == 6 ? BudgetFreq::annual
            : added % 5 == 4                   ? BudgetFreq::quarterly
                                               : BudgetFreq::monthly;
        addBudgetItem(book.store, category,
            added < 10 ? QStringLiteral("Essentials") : QStringLiteral("Lifestyle"), freq, std::nullopt,
            cents / 12 * BudgetFreqs::monthsPerPeriod(freq), start);
        ++added;
    }
    const QString incomeCategory
        = db.query<QString>("SELECT t.category FROM transactions t JOIN categories c ON c.name = t.category "
                            "WHERE c.is_income = 1 "
                            "GROUP BY t.category ORDER BY SUM(t.amount_cents) DESC LIMIT 1",
                {}, [](const Database::Row& row) { return row.text(0); })
              .value(0);
    const QString payer = db.query<QString>("SELECT payee FROM transactions WHERE amount_cents > 0 AND payee "
                                            "<> '' AND transfer_account = '' "
                                            "GROUP BY payee ORDER BY COUNT(*) DESC LIMIT 1",
                                {}, [](const Database::Row& row) { return row.text(0); })
                              .value(0);
    db.run("INSERT INTO budget_income(name, category, cents, freq, start_month) VALUES (?,?,?,?,?)",
        {QStringLiteral("Salary"), incomeCategory, qint64(500000), QStringLiteral("monthly"), start.key()});
    db.run("INSERT INTO budget_income(name, cents, freq, start_month, payee_match) VALUES (?,?,?,?,?)",
        {QStringLiteral("Side income"), qint64(90000), QStringLiteral("quarterly"), start.key(),
            payer.left(6)});
    book.plan = loadBudgetPlan(book.store);
}

BudgetBook& budgetBook(int transactions)
{
    static std::map<int, std::unique_ptr<BudgetBook>> books;
    std::unique_ptr<BudgetBook>& book = books[transactions];
    if (!book) {
        bench::useScratchSettings();
        bench::useBookClock(transactions);
        book = std::make_unique<BudgetBook>();
        book->store.setDatabase(bench::openForStore(
            bench::freshCopy(transactions, QStringLiteral("budget-%1.vsm").arg(transactions))));
        book->store.reload();
        const QDate today = bench::cachedBookPlan(transactions).today;
        book->month = BudgetMonth::of(today.year(), today.month());
        writePlan(*book);
    }
    bench::useBookClock(transactions);
    return *book;
}

void failOnError(benchmark::State& state, const AppStore& store)
{
    if (store.errorMessage())
        state.SkipWithError(qPrintable(*store.errorMessage()));
}

// The shown month: sections, unbudgeted spending, income rows and totals.
void BM_BudgetResultMonth(benchmark::State& state)
{
    BudgetBook& book = budgetBook(int(state.range(0)));
    qsizetype rows = 0;
    for (auto _ : state) {
        const BudgetResult result = budgetResult(book.store, book.plan, book.month);
        rows = result.allRows().size();
        benchmark::DoNotOptimize(result.plannedCents);
    }
    state.counters["rows"] = double(rows);
    failOnError(state, book.store);
}
BENCHMARK(BM_BudgetResultMonth)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The twelve months before the shown month, per category.
void BM_BudgetHistory12Months(benchmark::State& state)
{
    BudgetBook& book = budgetBook(int(state.range(0)));
    for (auto _ : state) {
        const BudgetHistory history = budgetHistory(book.store, book.month);
        benchmark::DoNotOptimize(history.months.size());
    }
    failOnError(state, book.store);
}
BENCHMARK(BM_BudgetHistory12Months)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What the budget page recomputes after any change: the plan, this month and last, last month's
// spending per budget line, the six-month trend and the history. With `edit`, one transaction of
// the shown month changes its amount before each round, as after an edit in a register; without,
// the page is computed again on an unchanged file.
void BM_BudgetPageReload(benchmark::State& state)
{
    BudgetBook& book = budgetBook(int(state.range(0)));
    bench::EditBeforeRounds edit(book.store, book.month.startISO(), book.month.endISO(), state.range(1) != 0);
    for (auto _ : state) {
        edit.beforeRound(state);
        const BudgetPlan plan = loadBudgetPlan(book.store);
        const BudgetResult result = budgetResult(book.store, plan, book.month);
        const BudgetResult previous = budgetResult(book.store, plan, book.month.previous());
        QStringList categories;
        for (const BudgetRow& row : result.allRows() + previous.allRows())
            categories.append(row.item.category);
        categories.removeDuplicates();
        benchmark::DoNotOptimize(
            spendingByBudgetCategory(book.store, categories, book.month.previous(), plan).size());
        benchmark::DoNotOptimize(budgetTrend(book.store, plan, book.month, 6).size());
        benchmark::DoNotOptimize(budgetHistory(book.store, book.month).months.size());
    }
    failOnError(state, book.store);
}
BENCHMARK(BM_BudgetPageReload)
    ->ArgNames({"rows", "edit"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
