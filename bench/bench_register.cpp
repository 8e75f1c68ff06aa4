// The register on the generated book of a million transactions: what a key change costs before
// the rows are in the list (the query, the running balances, the drill filter, the order), and
// re-sorting the rows it holds.

#include "BenchSupport.h"

#include "register/RegisterLoad.h"
#include "register/RegisterSort.h"
#include "store/AppStore.h"

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

AppStore& millionBook()
{
    static const std::unique_ptr<AppStore> store
        = bench::openBookCopy(1'000'000, QStringLiteral("register.vsm"));
    return *store;
}

qint64 largestAccount()
{
    static const qint64 id = bench::summarizeBook(bench::cachedBook(1'000'000)).largestAccountID;
    return id;
}

void loadBenchmark(benchmark::State& state, std::optional<qint64> accountID)
{
    AppStore& store = millionBook();
    const RegisterFilters filters = RegisterFilters::initial();
    qsizetype rows = 0;
    for (auto _ : state) {
        // Every load after a committed change reads the balances again.
        RegisterBalances balances;
        const RegisterLoad load = loadRegister(store, {.accountID = accountID}, filters, balances);
        const QList<qsizetype> order = registerOrder(load.rows, RegisterSort::date, false);
        rows = load.rows.size();
        benchmark::DoNotOptimize(order.constData());
    }
    if (store.errorMessage())
        state.SkipWithError(qPrintable(*store.errorMessage()));
    state.counters["rows"] = double(rows);
}

} // namespace

// The all-accounts register: the newest 100,000 rows of the banking and investing accounts.
static void BM_RegisterLoadAllAccounts(benchmark::State& state)
{
    loadBenchmark(state, std::nullopt);
}
BENCHMARK(BM_RegisterLoadAllAccounts)->Unit(benchmark::kMillisecond);

// The register of the book's largest account, with its running balances.
static void BM_RegisterLoadOneAccount(benchmark::State& state)
{
    loadBenchmark(state, largestAccount());
}
BENCHMARK(BM_RegisterLoadOneAccount)->Unit(benchmark::kMillisecond);

// Clicking a column title: the loaded all-accounts rows ordered by payee, A to Z (argument 1)
// or Z to A.
static void BM_RegisterResortByPayee(benchmark::State& state)
{
    RegisterBalances balances;
    const RegisterLoad load = loadRegister(millionBook(), {}, RegisterFilters::initial(), balances);
    for (auto _ : state) {
        const QList<qsizetype> order = registerOrder(load.rows, RegisterSort::payee, state.range(0) != 0);
        benchmark::DoNotOptimize(order.constData());
    }
    state.counters["rows"] = double(load.rows.size());
}
BENCHMARK(BM_RegisterResortByPayee)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
