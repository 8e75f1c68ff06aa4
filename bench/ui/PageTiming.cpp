#include "PageTiming.h"

#include "BenchSupport.h"
#include "store/AppStore.h"

#include <QCoreApplication>

namespace vesmor::bench {

namespace {

void showAndPaint(QWidget& page)
{
    page.resize(1440, 900);
    page.show();
    // What a page defers to the next turn of the event loop is part of showing it.
    QCoreApplication::processEvents();
    page.grab();
}

} // namespace

void timeFirstShow(benchmark::State& state, const BookOpener& opener, const PageMaker& makePage)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AppStore> store = opener();
        state.ResumeTiming();
        std::unique_ptr<QWidget> page = makePage(*store);
        showAndPaint(*page);
        state.PauseTiming();
        page.reset();
        store.reset();
        state.ResumeTiming();
    }
}

void timeRefreshAfterAnEdit(
    benchmark::State& state, AppStore& store, QWidget& page, const QString& from, const QString& to)
{
    EditBeforeRounds edit(store, from, to, true);
    showAndPaint(page);
    for (auto _ : state) {
        edit.write();
        store.reload();
        QCoreApplication::processEvents();
        page.grab();
    }
}

} // namespace vesmor::bench
