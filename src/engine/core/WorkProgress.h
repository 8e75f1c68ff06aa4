#pragma once

#include <QtGlobal>

#include <atomic>
#include <exception>

namespace vesmor {

// Leaves long work that the user asked to stop. No UserError: stopping is the user's own choice,
// so there is nothing to tell them.
class WorkStopped : public std::exception {
public:
    const char* what() const noexcept override { return "The work was stopped."; }
};

// What long work running beside the window shares with it: how far the work has come, which the
// window reads whenever it likes, and whether the user asked it to stop. The work runs in parts,
// each filling its own stretch of the whole.
class WorkProgress {
public:
    // --- from any thread
    void stop() { stop_.store(true, std::memory_order_relaxed); }
    bool stopRequested() const { return stop_.load(std::memory_order_relaxed); }
    // Raised by stop(), for what watches a flag of its own (a database connection).
    const std::atomic<bool>& stopFlag() const { return stop_; }
    // Thousandths of the whole done; they never go back.
    int permille() const { return permille_.load(std::memory_order_relaxed); }

    // --- on the working thread
    // The work that follows takes the whole from where it stands up to `until` thousandths.
    void beginPart(int until);
    // `done` of the `total` of the current part are done. Throws WorkStopped once asked to stop,
    // so loops that report as they go are stopped by it too.
    void reach(qint64 done, qint64 total);
    // Throws WorkStopped once asked to stop.
    void check() const;

private:
    std::atomic<bool> stop_ {false};
    std::atomic<int> permille_ {0};
    int partFrom_ = 0;
    int partTo_ = 1000;
};

} // namespace vesmor
