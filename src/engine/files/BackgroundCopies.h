#pragma once

#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

namespace vesmor {

// Copies of the open book made on a thread of their own, one at a time in the order they were
// asked for, so that copying a big book never holds the window. A job works on files only,
// never on the store or its connection, and reports nothing: it leaves its result on disk or
// removes what it began.
class BackgroundCopies {
public:
    // The job is told through `stop` to give up early; it must not throw.
    using Job = std::function<void(const std::atomic<bool>& stop)>;

    BackgroundCopies();
    // Stops as stop() does.
    ~BackgroundCopies();
    BackgroundCopies(const BackgroundCopies&) = delete;
    BackgroundCopies& operator=(const BackgroundCopies&) = delete;

    void post(Job job);
    // Returns once every job posted so far has run.
    void waitForAll();
    // Drops the jobs that have not begun, tells the running one to stop and waits for it.
    void stop();

private:
    QThreadPool pool_;
    std::shared_ptr<std::atomic<bool>> stop_;
};

} // namespace vesmor
