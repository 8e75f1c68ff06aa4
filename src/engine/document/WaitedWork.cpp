/*
 * Hands file work to the store's document-write queue and holds the caller behind a progress
 * display until it has run, then throws its failure on the calling thread. The result crosses
 * threads in a shared Outcome, where the worker writes the failure first and the flag last. A
 * count of the waits in progress lets other commands see that one is under way.
 */
#include "document/WaitedWork.h"

#include "core/UserError.h"
#include "files/BackgroundCopies.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <atomic>
#include <memory>
#include <optional>

namespace vesmor {

namespace {

int& runningCount()
{
    static int count = 0;
    return count;
}

// Counts one wait for as long as it is in scope, so the count also drops when the wait is left by
// an exception.
class Running {
public:
    Running() { ++runningCount(); }
    ~Running() { --runningCount(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

struct Outcome {
    std::atomic<bool> done {false};
    std::optional<QString> failure;
};

} // namespace

void runWaitedWork(AppStore& store, const QString& label, std::function<void()> work)
{
    auto outcome = std::make_shared<Outcome>();
    store.documentWrites().post([work = std::move(work), outcome](const std::atomic<bool>&) {
        try {
            work();
        } catch (const UserError& error) {
            outcome->failure = error.message();
        } catch (const std::exception& error) {
            outcome->failure = QString::fromLocal8Bit(error.what());
        }
        // The release pairs with the acquire in the progress check: whoever sees the flag set also
        // sees the failure text.
        outcome->done.store(true, std::memory_order_release);
    });
    {
        const Running running;
        store.prompts().showProgressUntil(
            label, [outcome] { return outcome->done.load(std::memory_order_acquire); });
        store.documentWrites().waitForAll();
    }
    if (outcome->failure)
        throw UserError(*outcome->failure);
}

bool waitedWorkRunning()
{
    return runningCount() > 0;
}

} // namespace vesmor
