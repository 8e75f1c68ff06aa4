#include "PageTiming.h"

#include "BenchSupport.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vesmor::bench {

namespace {

// One turn of the event loop as the program's makes it: processEvents() alone never deletes what
// was left for deletion, so a page that replaces its widgets on every change grew and slowed
// from one timed round to the next.
void turnEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void showAndPaint(QWidget& page)
{
    page.resize(1440, 900);
    page.show();
    // What a page defers to the next turn of the event loop is part of showing it.
    turnEvents();
    page.grab();
}

// Turns the event loop until the page shows all it reads, then paints it; gives the longest one
// turn of the events (taking the reading in, and that last paint, among them) kept the window's
// thread busy.
qint64 waitUntilComplete(QWidget& page, const PageComplete& complete)
{
    if (!complete || complete(page))
        return 0;
    qint64 longest = 0;
    QElapsedTimer busy;
    while (!complete(page)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        busy.restart();
        turnEvents();
        longest = std::max(longest, busy.elapsed());
    }
    busy.restart();
    turnEvents();
    page.grab();
    return std::max(longest, busy.elapsed());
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
    qint64 busiestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AppStore> store = opener();
        state.ResumeTiming();
        QElapsedTimer made;
        made.start();
        std::unique_ptr<QWidget> page = makePage(*store);
        showAndPaint(*page);
        state.PauseTiming();
        const qint64 firstShowMs = made.elapsed();
        const qint64 longestTurnMs = waitUntilComplete(*page, complete);
        completeMs += double(made.nsecsElapsed()) / 1e6;
        busiestMs = std::max({busiestMs, firstShowMs, longestTurnMs});
        page.reset();
        store.reset();
        state.ResumeTiming();
    }
    if (complete) {
        state.counters["complete_ms"] = benchmark::Counter(completeMs, benchmark::Counter::kAvgIterations);
        state.counters["window_busy_ms"] = double(busiestMs);
    }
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
        turnEvents();
        page.grab();
        waitUntilComplete(page, complete);
    }
}

} // namespace vesmor::bench
