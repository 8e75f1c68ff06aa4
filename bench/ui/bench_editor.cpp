// The inline transaction editor on the 1,000,000-transaction book: opening it on a stored row
// (draft, fields, attachment look-up, first focus) and saving from it (the checks, the write and
// the store's reload that every view redraws from).

#include "BenchSupport.h"

#include "database/Database.h"
#include "document/DataFiles.h"
#include "editor/CategoryField.h"
#include "editor/InlineEditor.h"
#include "editor/TxnDraft.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vesmor;

namespace {

constexpr int bookSize = 1'000'000;

struct EditorBook {
    AppStore store;
    Txn row;
    QWidget window;
};

// One open store on a copy of the book, kept for the run, with the newest row of its busiest
// account as the row being edited.
EditorBook& editorBook()
{
    static std::unique_ptr<EditorBook> book;
    if (!book) {
        bench::useScratchSettings();
        bench::useBookClock(bookSize);
        book = std::make_unique<EditorBook>();
        auto db = std::make_unique<Database>(bench::freshCopy(bookSize, QStringLiteral("editor.vsm")));
        db->migrate();
        prepareConnection(*db);
        const qint64 id
            = db->query<qint64>("SELECT id FROM transactions WHERE account_id = (SELECT account_id "
                                "FROM transactions GROUP BY account_id ORDER BY COUNT(*) DESC LIMIT 1) "
                                "AND split_count = 0 AND transfer_account = '' ORDER BY date DESC, id DESC "
                                "LIMIT 1",
                {}, [](const Database::Row& r) { return r.int64(0); })[0];
        book->store.setDatabase(std::move(db));
        book->store.reload();
        book->row = *transaction(book->store, id);
        book->window.resize(1400, 600);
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

// From a row to an editor on screen with the focus in its payee cell.
static void BM_OpenEditorOnStoredRow(benchmark::State& state)
{
    EditorBook& book = editorBook();
    for (auto _ : state) {
        auto* editor = new InlineEditor(book.store, draftFor(book.store, book.row), {}, &book.window);
        editor->show();
        settle();
        benchmark::DoNotOptimize(editor->focus().current());
        state.PauseTiming();
        delete editor;
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditorOnStoredRow)->Unit(benchmark::kMillisecond);

// Save pressed in an open editor whose payee changed: checked, written in one transaction, the
// store reloaded and the window painted again, as after a user's Return.
static void BM_SaveFromEditor(benchmark::State& state)
{
    EditorBook& book = editorBook();
    auto* editor = new InlineEditor(book.store, draftFor(book.store, book.row), {}, &book.window);
    editor->show();
    settle();
    int saves = 0;
    QObject::connect(editor, &InlineEditor::saved, [&saves] { ++saves; });
    QLineEdit* payee = editor->payeeField()->findChild<QLineEdit*>();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        payee->setText(QStringLiteral("Payee edited %1").arg(++n));
        Q_EMIT payee->textEdited(payee->text());
        state.ResumeTiming();
        editor->save();
        book.window.repaint();
    }
    if (saves != n)
        state.SkipWithError("a save failed");
    delete editor;
}
BENCHMARK(BM_SaveFromEditor)->Unit(benchmark::kMillisecond);
