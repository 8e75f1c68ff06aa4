#include "PageTiming.h"

#include "BenchSupport.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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

// Turns the event loop until the page shows all it reads, then paints it.
void waitUntilComplete(QWidget& page, const PageComplete& complete)
{
    if (!complete || complete(page))
        return;
    while (!complete(page))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    page.grab();
}

} // namespace

void timeFirstShow(benchmark::State& state, const BookOpener& opener, const PageMaker& makePage,
    const PageComplete& complete)
{
    // Once untimed first: the program's first paint loads fonts and styles, which a user opening a
    // page in a running window never waits for.
    {
        std::unique_ptr<AppStore> store = opener();
        std::unique_ptr<QWidget> page = makePage(*store);
        showAndPaint(*page);
        waitUntilComplete(*page, complete);
    }
    double completeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AppStore> store = opener();
        state.ResumeTiming();
        QElapsedTimer made;
        made.start();
        std::unique_ptr<QWidget> page = makePage(*store);
        showAndPaint(*page);
        state.PauseTiming();
        waitUntilComplete(*page, complete);
        completeMs += double(made.nsecsElapsed()) / 1e6;
        page.reset();
        store.reset();
        state.ResumeTiming();
    }
    if (complete)
        state.counters["complete_ms"] = benchmark::Counter(completeMs, benchmark::Counter::kAvgIterations);
}

void timeRefreshAfterAnEdit(benchmark::State& state, AppStore& store, QWidget& page, const QString& from,
    const QString& to, const PageComplete& complete)
{
    EditBeforeRounds edit(store, from, to, true);
    showAndPaint(page);
    waitUntilComplete(page, complete);
    for (auto _ : state) {
        edit.write();
        store.reload();
        QCoreApplication::processEvents();
        page.grab();
        waitUntilComplete(page, complete);
    }
}

} // namespace vesmor::bench
