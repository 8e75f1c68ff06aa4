// The category manager on a book of 1,000 categories: opening it (the list read and laid out)
// and one keystroke in its filter (the list narrowed and painted again).

#include "BenchSupport.h"

#include "categories/CategoryManagerSheet.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vesmor;

namespace {

constexpr int categoryCount = 1000;

struct CategoryBook {
    AppStore store;
    QWidget window;
};

// 50 top-level categories of 19 subcategories each, on a small book.
CategoryBook& categoryBook()
{
    static std::unique_ptr<CategoryBook> book;
    if (!book) {
        bench::useScratchSettings();
        book = std::make_unique<CategoryBook>();
        auto db = std::make_unique<Database>(bench::freshCopy(1000, QStringLiteral("categories.vsm")));
        db->migrate();
        prepareConnection(*db);
        db->exec(QStringLiteral("DELETE FROM categories;"));
        for (int i = 0; i < categoryCount; ++i) {
            const int top = i / 20;
            const QString name = i % 20 == 0 ? QStringLiteral("Group %1").arg(top)
                                             : QStringLiteral("Group %1:Item %2").arg(top).arg(i);
            db->run(QStringLiteral("INSERT INTO categories(name) VALUES (?)"), {name});
        }
        book->store.setDatabase(std::move(db));
        book->store.reload();
        book->window.resize(900, 700);
        book->window.show();
    }
    return *book;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

static void BM_OpenCategoryManager(benchmark::State& state)
{
    CategoryBook& book = categoryBook();
    for (auto _ : state) {
        auto* sheet = new CategoryManagerSheet(book.store, &book.window);
        sheet->show();
        sheet->repaint();
        state.PauseTiming();
        delete sheet;
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCategoryManager)->Unit(benchmark::kMillisecond);

// Typing "item 1" and taking it back again, one key at a time; the figure is per keystroke.
static void BM_FilterKeystroke(benchmark::State& state)
{
    CategoryBook& book = categoryBook();
    auto* sheet = new CategoryManagerSheet(book.store, &book.window);
    sheet->show();
    settle();
    auto* filter = sheet->findChild<QLineEdit*>(QStringLiteral("categoryFilter"));
    const QString typed = QStringLiteral("item 1");
    int step = 0;
    for (auto _ : state) {
        const int length = step % (2 * typed.size());
        filter->setText(
            length < typed.size() ? typed.left(length + 1) : typed.left(2 * typed.size() - length - 1));
        sheet->repaint();
        ++step;
    }
    delete sheet;
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);
