// The register as the user meets it on big books: a load into the list, and the time from a
// committed edit to the repainted list, on the generated books; and the memory an open register
// of 100,000 rows takes.

#include "BenchSupport.h"

#include "editor/TransactionEditing.h"
#include "editor/TxnDraft.h"
#include "register/RegisterModel.h"
#include "register/RegisterQueries.h"
#include "register/RegisterTable.h"
#include "register/RegisterView.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace vesmor;

namespace {

// Resident memory of the process in megabytes.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : 0;
}

struct OpenRegister {
    std::unique_ptr<AppStore> store;
    std::unique_ptr<RegisterView> view;
    double megabytes = 0;
};

// A register shown over a copy of the book, loaded once.
OpenRegister openRegister(int transactions, std::optional<qint64> accountID)
{
    OpenRegister open;
    open.store = bench::openBookCopy(transactions, QStringLiteral("register-view-%1.vsm").arg(transactions));
    const double before = residentMegabytes();
    open.view = std::make_unique<RegisterView>(*open.store, accountID);
    open.view->resize(1400, 900);
    open.view->show();
    QCoreApplication::processEvents();
    open.view->loadNow();
    open.view->grab();
    open.megabytes = residentMegabytes() - before;
    return open;
}

std::optional<qint64> accountArgument(const benchmark::State& state, int transactions)
{
    if (state.range(1) == 0)
        return std::nullopt;
    return bench::summarizeBook(bench::cachedBook(transactions)).largestAccountID;
}

} // namespace

// A key change to rows in the list and on screen: the load (query, balances, order, the list
// model) and one paint. Arguments: book size, and 1 for the largest account, 0 for all accounts.
static void BM_RegisterViewLoad(benchmark::State& state)
{
    const int transactions = int(state.range(0));
    OpenRegister open = openRegister(transactions, accountArgument(state, transactions));
    int round = 0;
    for (auto _ : state) {
        // A new revision is a new load key and reads the balances again; a search of blanks,
        // which finds every row, set and cleared in turn makes it a whole new load rather than
        // the refresh after a change. The pause before the load is left out.
        open.store->bumpRevision();
        open.view->setSearch(round++ % 2 == 0 ? QStringLiteral(" ") : QString());
        open.view->loadNow();
        open.view->table()->viewport()->repaint();
    }
    state.counters["rows"] = double(open.view->model().ids().size());
    state.counters["open_MB"] = open.megabytes;
}
BENCHMARK(BM_RegisterViewLoad)
    ->ArgNames({"book", "account"})
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Opening a register as the user does: from showing it to its first screen painted (the time
// given), then on to the whole list read (on average), with the longest the window's thread was
// kept busy at once on the way. Arguments as above.
static void BM_RegisterViewFirstScreen(benchmark::State& state)
{
    const int transactions = int(state.range(0));
    const std::unique_ptr<AppStore> store
        = bench::openBookCopy(transactions, QStringLiteral("register-first-%1.vsm").arg(transactions));
    const std::optional<qint64> accountID = accountArgument(state, transactions);
    qint64 longestTurn = 0;
    double wholeMs = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        RegisterView view(*store, accountID);
        view.resize(1400, 900);
        bool whole = false;
        QObject::connect(&view, &RegisterView::loaded, [&whole] { whole = true; });
        view.show();
        const auto turn = [&] {
            QElapsedTimer busy;
            busy.start();
            QCoreApplication::processEvents();
            longestTurn = std::max(longestTurn, busy.elapsed());
        };
        while (view.model().ids().isEmpty() && !whole)
            turn();
        view.table()->viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        while (!whole)
            turn();
        wholeMs += double(clock.elapsed());
        rows = view.model().ids().size();
    }
    state.counters["rows"] = double(rows);
    state.counters["whole_ms"] = benchmark::Counter(wholeMs, benchmark::Counter::kAvgIterations);
    state.counters["window_busy_ms"] = double(longestTurn);
}
BENCHMARK(BM_RegisterViewFirstScreen)
    ->ArgNames({"book", "account"})
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the user waits for after saving in the editor: the save with its reload of the store,
// then the register's load and repaint (the 0.2 s pause that gathers changes is left out).
static void BM_EditToRepaintedRegister(benchmark::State& state)
{
    const int transactions = int(state.range(0));
    OpenRegister open = openRegister(transactions, accountArgument(state, transactions));
    RegisterModel& model = open.view->model();
    const std::optional<Txn> first = transaction(*open.store, model.ids().value(0));
    if (!first) {
        state.SkipWithError("no row to edit");
        return;
    }
    TxnDraft draft = draftFor(*open.store, *first);
    qint64 round = 0;
    for (auto _ : state) {
        draft.payee = QStringLiteral("Edited %1").arg(round++ % 7);
        if (!saveTransaction(*open.store, draft, true))
            state.SkipWithError("save failed");
        open.view->loadNow();
        open.view->table()->viewport()->repaint();
    }
    state.counters["rows"] = double(model.ids().size());
}
BENCHMARK(BM_EditToRepaintedRegister)
    ->ArgNames({"book", "account"})
    ->ArgsProduct({{100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
