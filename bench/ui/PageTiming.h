#pragma once

// What the user waits for on a page of a big book, the same way for every page: its first show
// on a book whose figures were never read, and its refresh after one committed edit.

#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace vesmor {
class AppStore;
}

namespace vesmor::bench {

using BookOpener = std::function<std::unique_ptr<AppStore>()>;
using PageMaker = std::function<std::unique_ptr<QWidget>(AppStore&)>;
// Whether a page shows all it reads: a page that reads a big book beside the window shows before
// it does. Empty for a page that reads all it shows at once.
using PageComplete = std::function<bool(QWidget&)>;

// From the page being made to its first paint, at the size of a large window's pane. Every run
// is on a book `opener` opens afresh, untimed, after one untimed run that leaves out what only the
// program's first paint costs. With `complete`, the counter "complete_ms" gives
// the time from the page being made to it showing all it read, the window answering meanwhile,
// and "window_busy_ms" the longest the window's thread was kept busy at once on the way: by the
// first show, or by one turn of its events.
void timeFirstShow(benchmark::State& state, const BookOpener& opener, const PageMaker& makePage,
    const PageComplete& complete = {});

// From a committed edit of the newest transaction dated from `from` up to `to` (exclusive) to
// `page` painted again, with all it reads (`complete`): the store's reload, the page's figures
// and its rows. The page is shown first, untimed.
void timeRefreshAfterAnEdit(benchmark::State& state, AppStore& store, QWidget& page, const QString& from,
    const QString& to, const PageComplete& complete = {});

} // namespace vesmor::bench
