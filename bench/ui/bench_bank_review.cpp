// The review sheet of a bank file of a million lines, as the window takes it over once the file
// has been read beside it: building and showing the sheet, and letting the review go again
// (closing the sheet, or replacing it with another file's).

#include "BenchSupport.h"

#include "database/Database.h"
#include "import/BankImportModel.h"
#include "import/BankImportView.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QDate>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vesmor;

namespace {

constexpr int reviewLines = 1000000;

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct ReviewBook {
    AppStore store;
    qint64 checking = 0;
    ImportedStatement statement;
};

// An empty checking account, and a statement of a year of card purchases.
ReviewBook& reviewBook()
{
    static std::unique_ptr<ReviewBook> book;
    if (!book) {
        bench::useScratchSettings();
        book = std::make_unique<ReviewBook>();
        book->store.setDatabase(bench::openForStore(bench::scratchFolder() + QStringLiteral("/review.vsm")));
        book->checking
            = book->store.db()->run("INSERT INTO accounts(name, kind) VALUES ('Checking', 'checking')");
        book->store.reload();
        const QDate first(2024, 1, 1);
        book->statement.txns.reserve(reviewLines);
        for (int i = 0; i < reviewLines; ++i) {
            ImportedTxn txn;
            txn.fitID = QStringLiteral("F%1").arg(i);
            txn.date = first.addDays(i % 366).toString(Qt::ISODate);
            txn.cents = -qint64(100 + i % 90000);
            txn.payee = QStringLiteral("CARD PURCHASE SHOP %1").arg(i % 500);
            book->statement.txns.append(txn);
        }
    }
    return *book;
}

std::shared_ptr<BankImportModel> review(ReviewBook& book)
{
    return std::make_shared<BankImportModel>(book.store, QStringLiteral("statement.ofx"),
        QList<ImportedStatement> {book.statement}, std::nullopt, book.checking);
}

} // namespace

// From the review handed over to the sheet on screen with its first rows drawn.
static void BM_ShowLargeReview(benchmark::State& state)
{
    ReviewBook& book = reviewBook();
    const std::shared_ptr<BankImportModel> model = review(book);
    for (auto _ : state) {
        BankImportView view(book.store, model);
        view.show();
        settle();
        state.PauseTiming();
        view.hide();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(model->currentRows().size());
}
BENCHMARK(BM_ShowLargeReview)->Unit(benchmark::kMillisecond)->Iterations(3);

// The review closed: its sheet and its lines let go.
static void BM_CloseLargeReview(benchmark::State& state)
{
    ReviewBook& book = reviewBook();
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<BankImportModel> model = review(book);
        auto view = std::make_unique<BankImportView>(book.store, model);
        view->show();
        settle();
        state.ResumeTiming();

        view.reset();
        model.reset();
    }
}
BENCHMARK(BM_CloseLargeReview)->Unit(benchmark::kMillisecond)->Iterations(2);
