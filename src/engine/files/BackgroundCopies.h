#pragma once

#include <QThreadPool>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class QObject;

namespace vesmor {

// Copies of the open book made on a thread of their own, one at a time in the order they were
// asked for, so that copying a big book never holds the window. A job works on files only,
// never on the store or its connection; what it has to report it hands to a landing, which runs
// back on the thread that posted it.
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
    // The same, and `land` runs on the posting thread once the job has run: at that thread's next
    // turn of its event loop, or within waitForAll(), whichever comes first. Landings keep the
    // order of their jobs, and each runs once.
    void post(Job job, std::function<void()> land);
    // Returns once every job posted so far has run and landed.
    void waitForAll();
    // True while a posted job has not landed yet.
    bool busy() const { return !landings_.empty() || pool_.activeThreadCount() > 0; }
    // Drops the jobs that have not begun, tells the running one to stop and waits for it. Nothing
    // posted so far lands.
    void stop();

private:
    struct Landing;
    void landFinished();

    QThreadPool pool_;
    std::shared_ptr<std::atomic<bool>> stop_;
    // Lives on the posting thread; the finished jobs' landings are queued to it.
    std::unique_ptr<QObject> context_;
    std::deque<std::shared_ptr<Landing>> landings_;
};

} // namespace vesmor
