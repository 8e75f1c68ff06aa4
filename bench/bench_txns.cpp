#include "BenchSupport.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "editor/TransactionEditing.h"
#include "editor/TransactionLookups.h"
#include "register/RegisterSort.h"
#include "store/AppStore.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

constexpr int bookRows = 1'000'000;
constexpr int accountCount = 10;
// Account 1 holds a tenth of the book: the 100,000 rows of the running-balance figure.
constexpr qint64 busyAccount = 1;

QString payeeName(quint32 n)
{
    return QStringLiteral("Payee %1").arg(n % 2000);
}

// A plain book of a million rows over ten years in ten accounts, written once per run with one
// prepared insert; every twentieth row is half of a transfer with its partner. Rows are entered
// roughly in date order, a week's jitter apart, as they are in a book kept over the years.
QString millionBook()
{
    static const QString path = [] {
        const QString file = bench::scratchFolder() + "/million.vsm";
        QFile::remove(file);
        Database db(file);
        db.migrate();
        Database::Transaction transaction(db, "BEGIN IMMEDIATE;");
        for (int a = 1; a <= accountCount; ++a)
            db.run("INSERT INTO accounts(id, name, kind) VALUES (?, ?, 'checking')",
                {a, QString("Account %1").arg(a)});
        for (const char* name : {"Food", "Food:Groceries", "Auto", "Auto:Fuel", "Home", "Home:Repairs"})
            db.run("INSERT INTO categories(name) VALUES (?)", {name});
        Database::Statement insert = db.prepare(
            "INSERT INTO transactions(account_id, date, check_no, payee, memo, amount_cents, cleared,"
            " category, tag, transfer_account, split_count) VALUES (?,?,?,?,?,?,?,?,?,?,0)");
        QRandomGenerator random(42);
        const QDate first(2015, 1, 1);
        int written = 0;
        while (written < bookRows) {
            const qint64 account = written % accountCount + 1;
            const qint64 dayIndex = qint64(written) * 3650 / bookRows + random.bounded(7);
            const QString day = first.addDays(dayIndex).toString(u"yyyy-MM-dd");
            const qint64 cents = -qint64(random.bounded(50000)) - 1;
            const QString payee = payeeName(random.generate());
            const QString check = random.bounded(4) == 0 ? QString::number(1000 + written) : QString();
            if (written % 20 == 0 && written + 1 < bookRows) {
                const qint64 other = account % accountCount + 1;
                insert.bind({account, day, QString(), payee, QString(), cents, QString(), QString(),
                    QString(), QString("Account %1").arg(other)});
                insert.step();
                insert.bind({other, day, QString(), payee, QString(), -cents, QString(), QString(), QString(),
                    QString("Account %1").arg(account)});
                insert.step();
                written += 2;
                continue;
            }
            insert.bind({account, day, check, payee, QString(), cents, QString("*"),
                QString("Food:Groceries"), QString(), QString()});
            insert.step();
            ++written;
        }
        transaction.commit();
        return file;
    }();
    return path;
}

// A store on its own copy of the million-row book, so that the rows benchmarks add do not
// change the book the others read.
std::unique_ptr<AppStore> storeOnCopy(const QString& name)
{
    const QString copy = bench::scratchFolder() + "/" + name;
    QFile::remove(copy);
    QFile::copy(millionBook(), copy);
    auto database = std::make_unique<Database>(copy);
    prepareConnection(*database);
    auto store = std::make_unique<AppStore>();
    store->setDatabase(std::move(database));
    store->reload();
    return store;
}

TxnDraft splitDraft()
{
    TxnDraft draft = blankDraft(busyAccount);
    draft.date = QDate(2024, 3, 7).startOfDay();
    draft.payee = "Warehouse club";
    draft.amountCents = -10 * 1234;
    for (int i = 0; i < 10; ++i) {
        SplitDraft line;
        line.category = i % 2 ? "Food:Groceries" : "Home:Supplies";
        line.amountText = "-12.34";
        if (i == 9)
            line.transfer = "Account 2";
        draft.splits << line;
    }
    return draft;
}

} // namespace

// A new 10-line split (one line transferring), with the categories checked and the lines
// written, into a million-row book; committed each time.
static void BM_SaveNewSplit10(benchmark::State& state)
{
    const auto store = storeOnCopy("split.vsm");
    const TxnDraft draft = splitDraft();
    for (auto _ : state) {
        if (!saveTransaction(*store, draft, false))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveNewSplit10)->Unit(benchmark::kMicrosecond);

// Editing a stored transfer: the old partner found by value and updated with the row.
static void BM_SaveTransferEdit(benchmark::State& state)
{
    const auto store = storeOnCopy("transfer.vsm");
    TxnDraft draft = blankDraft(busyAccount);
    draft.date = QDate(2024, 3, 7).startOfDay();
    draft.payee = "Move to savings";
    draft.category = "[Account 2]";
    draft.amountCents = -5000;
    if (!saveTransaction(*store, draft, false))
        state.SkipWithError("first save failed");
    draft.id = store->db()->query<qint64>(
        "SELECT MAX(id) - 1 FROM transactions", {}, [](const Database::Row& r) { return r.int64(0); })[0];
    for (auto _ : state) {
        draft.amountCents = draft.amountCents == -5000 ? -6000 : -5000;
        if (!saveTransaction(*store, draft, false))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveTransferEdit)->Unit(benchmark::kMicrosecond);

// The same split saved as the editor saves it, with the store reloaded afterwards.
static void BM_SaveNewSplit10WithReload(benchmark::State& state)
{
    const auto store = storeOnCopy("reload.vsm");
    const TxnDraft draft = splitDraft();
    for (auto _ : state) {
        if (!saveTransaction(*store, draft, true))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveNewSplit10WithReload)->Unit(benchmark::kMillisecond);

// The balance after each of an account's 100,000 rows: one window query.
static void BM_RunningBalances100k(benchmark::State& state)
{
    auto database = std::make_unique<Database>(millionBook());
    prepareConnection(*database);
    AppStore store;
    store.setDatabase(std::move(database));
    // A register asks again on every reload; the first reading of a cold file is not the figure.
    runningBalances(store, busyAccount);
    qsizetype rows = 0;
    for (auto _ : state) {
        const QHash<qint64, qint64> balances = runningBalances(store, busyAccount);
        rows = balances.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RunningBalances100k)->Unit(benchmark::kMillisecond);

namespace {

// 100,000 register rows in the loaded order. Payees repeat as in a real register (2,000 of
// them) unless every one is asked to be different; a quarter of the rows carry a check number.
QList<Txn> registerRows(bool distinctPayees)
{
    QList<Txn> rows;
    rows.reserve(100'000);
    QRandomGenerator random(7);
    for (int i = 0; i < 100'000; ++i) {
        Txn row;
        row.id = 100'000 - i;
        row.accountID = 1;
        row.accountName = "Account 1";
        row.date = QDate(2024, 12, 31).addDays(-i / 30).toString(u"yyyy-MM-dd");
        row.payee = distinctPayees ? QStringLiteral("Payee %1 of the register").arg(random.generate())
                                   : payeeName(random.generate());
        row.checkNo = i % 4 == 0 ? QString::number(random.bounded(100'000)) : QString();
        row.category = "Food:Groceries";
        row.amountCents = -qint64(random.bounded(100'000));
        rows << row;
    }
    return rows;
}

// The order a register's list model uses; the rows themselves are not copied.
void sortBenchmark(benchmark::State& state, RegisterSort key, bool distinct)
{
    const QList<Txn> rows = registerRows(distinct);
    for (auto _ : state) {
        const QList<qsizetype> order = registerOrder(rows, key, state.range(0) != 0);
        benchmark::DoNotOptimize(order.constData());
    }
}

} // namespace

static void BM_SortByPayee100k(benchmark::State& state)
{
    sortBenchmark(state, RegisterSort::payee, false);
}
BENCHMARK(BM_SortByPayee100k)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

static void BM_SortByDistinctPayees100k(benchmark::State& state)
{
    sortBenchmark(state, RegisterSort::payee, true);
}
BENCHMARK(BM_SortByDistinctPayees100k)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_SortByCheck100k(benchmark::State& state)
{
    sortBenchmark(state, RegisterSort::check, false);
}
BENCHMARK(BM_SortByCheck100k)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

static void BM_SortByDateNewestFirst100k(benchmark::State& state)
{
    sortBenchmark(state, RegisterSort::date, false);
}
BENCHMARK(BM_SortByDateNewestFirst100k)->Arg(0)->Unit(benchmark::kMillisecond);

// The same payee order with every row copied into a new list.
static void BM_SortRowsByPayee100k(benchmark::State& state)
{
    const QList<Txn> rows = registerRows(false);
    for (auto _ : state) {
        const QList<Txn> sorted = sortRegisterRows(rows, RegisterSort::payee, true);
        benchmark::DoNotOptimize(sorted.constData());
    }
}
BENCHMARK(BM_SortRowsByPayee100k)->Unit(benchmark::kMillisecond);
