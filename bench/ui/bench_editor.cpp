// The inline transaction editor on the 1,000,000-transaction book: opening it on a stored row
// (draft, fields, attachment look-up, first focus) and saving from it (the checks, the write and
// the store's reload that every view redraws from).

#include "BenchSupport.h"

#include "database/Database.h"
#include "document/DataFiles.h"
#include "editor/CalcField.h"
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
        // Widgets must go before the application object does.
        qAddPostRoutine([] { book.reset(); });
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

// Save pressed in an open editor, as after a user's Return: checked, written in one transaction,
// the store reloaded and the window painted again. Argument 0: the amount changed. Argument 1:
// the payee renamed, each time away from a payee this row was the last use of, so that the
// store ranks every payee again (its slowest reload after an edit).
static void BM_SaveFromEditor(benchmark::State& state)
{
    EditorBook& book = editorBook();
    const bool renamePayee = state.range(0) != 0;
    auto* editor = new InlineEditor(book.store, draftFor(book.store, book.row), {}, &book.window);
    editor->show();
    settle();
    int saves = 0;
    QObject::connect(editor, &InlineEditor::saved, [&saves] { ++saves; });
    QLineEdit* field = renamePayee ? editor->payeeField()->lineEdit() : editor->paymentField();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++n;
        field->setText(renamePayee
                ? QStringLiteral("Payee edited %1").arg(n % 2)
                : QStringLiteral("%1.%2").arg(10 + n % 90).arg(n % 100, 2, 10, QLatin1Char('0')));
        Q_EMIT field->textEdited(field->text());
        state.ResumeTiming();
        editor->save();
        // The commit is made beside the window; the save is over once its landing is taken in.
        while (editor->isSaving())
            QCoreApplication::processEvents();
        book.window.repaint();
    }
    if (saves != n)
        state.SkipWithError("a save failed");
    delete editor;
}
BENCHMARK(BM_SaveFromEditor)->ArgName("renamePayee")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
