// A bank statement of 5,000 lines against a checking account of 100,000 recorded transactions:
// classifying its lines (duplicates, matches, possible matches, new lines) and committing the
// reviewed import; and the classification and the commit of a download of a million lines, with
// the quit of the book before and after that commit.

#include "BenchSupport.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "document/SessionSnapshot.h"
#include "import/BankImportCommit.h"
#include "import/BankImportModel.h"
#include "import/ImportClassification.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vesmor;

namespace {

constexpr int recordedRows = 100000;
constexpr int statementLines = 5000;
const QDate firstDay(2016, 1, 1);

// A data file with one checking account of `recordedRows` transactions over ten years, written
// once per run; half of its rows are cleared, as a reconciled account's are.
QString recordedBook()
{
    static const QString path = [] {
        const QString file = bench::scratchFolder() + QStringLiteral("/recorded.vsm");
        Database db(file);
        db.migrate();
        Database::Transaction transaction(db);
        db.run("INSERT INTO accounts(name, kind) VALUES ('Checking', 'checking')");
        Database::Statement insert = db.prepare(
            "INSERT INTO transactions(account_id, date, payee, amount_cents, category, cleared, check_no) "
            "VALUES (1, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < recordedRows; ++i) {
            insert.bind({firstDay.addDays(i * 3650 / recordedRows).toString(Qt::ISODate),
                QStringLiteral("Payee %1").arg(i % 700), -qint64(100 + (i * 7919) % 90000),
                QStringLiteral("Category %1").arg(i % 60), i % 2 ? QStringLiteral("*") : QString(),
                i % 50 == 0 ? QString::number(1000 + i / 50) : QString()});
            insert.step();
        }
        transaction.commit();
        db.close();
        return file;
    }();
    return path;
}

QString freshCopy(const QString& name)
{
    const QString target = bench::scratchFolder() + u'/' + name;
    QFile::remove(target);
    QFile::copy(recordedBook(), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

void openInto(AppStore& store, const QString& path)
{
    auto db = std::make_unique<Database>(path);
    db->migrate();
    prepareConnection(*db);
    store.setDatabase(std::move(db));
    store.reload();
}

// Lines over the whole ten years: every other one the bank's side of a recorded transaction a
// day or two off, the others new to the books.
ImportedStatement statement()
{
    ImportedStatement statement;
    statement.bankID = QStringLiteral("121000248");
    statement.acctID = QStringLiteral("99886789");
    for (int i = 0; i < statementLines; ++i) {
        const int recorded = i * (recordedRows / statementLines);
        ImportedTxn txn;
        txn.fitID = QStringLiteral("FIT%1").arg(i);
        if (i % 2 == 0) {
            txn.date = firstDay.addDays(recorded * 3650 / recordedRows + i % 3).toString(Qt::ISODate);
            txn.cents = -qint64(100 + (recorded * 7919) % 90000);
        } else {
            txn.date = firstDay.addDays(i * 3650 / statementLines).toString(Qt::ISODate);
            txn.cents = -qint64(91000 + i);
        }
        txn.payee = QStringLiteral("POS DEBIT PAYEE %1 #%2").arg(i % 900).arg(i % 17);
        statement.txns.append(txn);
    }
    return statement;
}

} // namespace

// Classifies `lines` against account 1 of a fresh copy of the book, counting the matches found.
static void classifyEachIteration(benchmark::State& state, const QString& copyName, const ImportedStatement& lines)
{
    bench::useScratchSettings();
    AppStore store;
    openInto(store, freshCopy(copyName));
    const ImportSuggestions suggestions = importSuggestions(store);
    const QHash<QString, PayeeRule> rules = payeeRules(store);
    qsizetype matched = 0;
    for (auto _ : state) {
        const ImportRows rows = classifyImport(store, lines, 1, suggestions, rules);
        matched = 0;
        for (qsizetype row = 0; row < rows.size(); ++row)
            matched += rows.status(row).kind() == ImportStatus::Kind::match ? 1 : 0;
    }
    state.counters["lines"] = double(lines.txns.size());
    state.counters["matched"] = double(matched);
}

static void BM_ClassifyStatement(benchmark::State& state)
{
    classifyEachIteration(state, QStringLiteral("classify.vsm"), statement());
}
BENCHMARK(BM_ClassifyStatement)->Unit(benchmark::kMillisecond);

// A download of a million lines over the same ten years: the bank's ids begin with the day, as
// banks make them, so that ordering the review by day and then id compares long alike beginnings.
static ImportedStatement millionLines()
{
    constexpr int lines = 1'000'000;
    ImportedStatement statement;
    statement.txns.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        ImportedTxn txn;
        const QDate day = firstDay.addDays(qint64(i) * 3650 / lines);
        // Filed out of day order, as a download of several accounts' exports joined is.
        txn.date = day.addDays((i * 7) % 3).toString(Qt::ISODate);
        txn.fitID = day.toString(QStringLiteral("yyyyMMdd"))
            + QString::number(100000000 + (qint64(i) * 7919) % lines);
        txn.cents = i % 2 == 0 ? -(100 + (qint64(i) * 7919) % 90000) : -qint64(91000 + i % 5000);
        txn.payee = QStringLiteral("POS DEBIT PAYEE %1 #%2").arg(i % 3000).arg(i % 17);
        statement.txns.append(txn);
    }
    return statement;
}

static void BM_ClassifyMillionLines(benchmark::State& state)
{
    classifyEachIteration(state, QStringLiteral("classify-million.vsm"), millionLines());
}
BENCHMARK(BM_ClassifyMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The commit of every line as a new transaction, with the reload that follows it.
static void BM_CommitImport(benchmark::State& state)
{
    bench::useScratchSettings();
    const ImportedStatement lines = statement();
    for (auto _ : state) {
        state.PauseTiming();
        AppStore store;
        openInto(store, freshCopy(QStringLiteral("commit.vsm")));
        auto model = std::make_shared<BankImportModel>(store, QStringLiteral("statement.qfx"),
            QList<ImportedStatement> {lines}, std::nullopt, std::nullopt);
        model->setDestination(0, 1);
        model->setAll(true);
        store.setBankImport(model);
        const int selected = model->selectedCount();
        state.ResumeTiming();

        performBankImport(store, *model);

        state.PauseTiming();
        if (store.errorMessage())
            state.SkipWithError(qPrintable(*store.errorMessage()));
        state.counters["written"] = selected;
        store.setDatabase(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommitImport)->Unit(benchmark::kMillisecond)->Iterations(5);

// Sleeps between the work's events as the window does: processEvents with a time limit returns
// at once when nothing is pending, and a loop of it would take a core from the work it waits for.
static void waitForBankFileWork(AppStore& store)
{
    while (store.isImporting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The book opened as File > Open does (the file named, its opening snapshot complete), with the
// day's backups written into the scratch folder.
static std::unique_ptr<AppStore> openAsTheWindowDoes(const QString& path)
{
    AppSettings::setValue(
        QStringLiteral("backupFolderPath"), bench::scratchFolder() + QStringLiteral("/backups"));
    auto store = std::make_unique<AppStore>();
    open(*store, path, false);
    finishSessionSnapshot(*store);
    return store;
}

// How long the program's quit takes, in milliseconds: closing the book (its day's backup
// rewritten) and then freeing what a quitting process frees, the review and the store.
static double quitMs(std::unique_ptr<AppStore> store, std::shared_ptr<BankImportModel> review = {})
{
    QElapsedTimer clock;
    clock.start();
    closeFile(*store);
    review.reset();
    store.reset();
    return double(clock.nsecsElapsed()) / 1e6;
}

// The commit of a million-line review into account 1 of the book, written beside the window as
// the program does it, until the book is read again; `peak_above_start_mb` is how far the
// process's resident memory rose above what it held with the review open. Outside the timing,
// the quit of the book before any import (`quit_before_ms`) and right after the commit
// (`quit_after_ms`), each with the day's backup already made once. Every close rewrites that
// backup from the book as it is then, so a book grown by the commit takes longer to leave; the
// quit of the committed book opened afresh (`quit_reopened_ms`) is the same book without
// anything the commit left behind.
static void BM_CommitMillionLines(benchmark::State& state)
{
    bench::useScratchSettings();
    const ImportedStatement lines = millionLines();
    for (auto _ : state) {
        state.PauseTiming();
        QString path;
        if (state.range(0) == 0) {
            path = freshCopy(QStringLiteral("commit-million.vsm"));
        } else {
            const bench::BookPlan plan = bench::manyAccountsPlan(1'000'000);
            bench::useBookClock(plan.transactions);
            path = bench::freshCopy(plan, QStringLiteral("commit-million.vsm"));
        }
        closeFile(*openAsTheWindowDoes(path));
        state.counters["quit_before_ms"] = quitMs(openAsTheWindowDoes(path));

        std::unique_ptr<AppStore> opened = openAsTheWindowDoes(path);
        AppStore& store = *opened;
        auto model = std::make_shared<BankImportModel>(store, QStringLiteral("statement.qfx"),
            QList<ImportedStatement> {lines}, std::nullopt, std::nullopt);
        store.setBankImport(model);
        // A review this long is classified for its account beside the window first.
        model->setDestination(0, 1);
        waitForBankFileWork(store);
        model->setAll(true);
        const qint64 before = bench::memoryKiB("VmRSS");
        bench::resetPeakMemory();
        state.ResumeTiming();

        performBankImport(store, *model);
        waitForBankFileWork(store);

        state.PauseTiming();
        if (store.errorMessage())
            state.SkipWithError(qPrintable(*store.errorMessage()));
        else if (store.bankImport())
            state.SkipWithError("the review was not written");
        state.counters["peak_above_start_mb"] = double(bench::memoryKiB("VmHWM") - before) / 1024;
        state.counters["quit_after_ms"] = quitMs(std::move(opened), std::move(model));
        state.counters["quit_reopened_ms"] = quitMs(openAsTheWindowDoes(path));
        state.ResumeTiming();
    }
}
// Book 0: one account of 100,000 rows; book 1: a million rows in 60 accounts.
BENCHMARK(BM_CommitMillionLines)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->ArgName("book")
    ->DenseRange(0, 1);
