#pragma once

#include "core/UserError.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vesmor {

class Database;

// Tells the window's thread that a reading beside it has finished: whoever started one and waits
// for it asks again, and takes its result then.
class BesideReadings : public QObject {
    Q_OBJECT
signals:
    void finished();
};

BesideReadings& besideReadings();

namespace detail {
// Opens a read-only connection that follows `db`, inside one read transaction, and runs `work`
// with it on a thread of the pool, then emits besideReadings().finished() on the thread that made
// besideReadings(). False, and nothing run, for a book whose transactions are too few for it to
// pay, or when no connection can follow `db` (a database in memory, or one inside a transaction).
// A reading asked to let go of the file (below) is cut short and `work` runs again, from its
// start, once the commit that asked is through: `work` then gives false, keeping nothing. After a
// few such starts it is no longer asked: `work` runs its pass to the end on a connection to a
// copy of the book made for it, which no commit waits for; where no copy can be made, on its own
// connection, keeping hold of the file.
bool runBeside(Database& db, std::function<bool(Database&)> work);

// Whether the reading on this thread was asked to let go of the file while it ran.
bool askedToYield();

// Asks every reading beside the window to let go of the file, for a connection that waits for it
// (see YieldingVfs). Nothing from the thread of a reading beside, which only ever waits to read.
void askReadingsToYield();

// Returns once no reading beside the window keeps hold of the file to the end of its pass (see
// runBeside), for a connection that waits for the file. At once on the thread of a reading beside.
void waitForHoldingReadings();
} // namespace detail

// A reading of a big book on a connection of its own beside the window's thread, in one pass
// inside one read transaction, so that the window answers while it runs; its owner shows what it
// showed, or that it is reading, until the result is in. Dropping the reading (a new start, or the
// owner gone) leaves its thread to finish into nothing.
template<class Result> class BesideReading {
public:
    // Starts `read` beside the window; false when the book is better read at once (see
    // detail::runBeside), and nothing started. `read` runs on another thread: it may touch
    // nothing but its connection and what it captured by value. A UserError out of it gives a
    // default Result, which should read as a failure.
    bool start(Database& db, std::function<Result(Database&)> read)
    {
        auto state = std::make_shared<State>();
        const bool started = detail::runBeside(db, [state, read = std::move(read)](Database& reader) {
            Result result;
            try {
                result = read(reader);
            } catch (const UserError&) {
                result = Result();
            }
            if (detail::askedToYield())
                return false;
            const std::lock_guard<std::mutex> guard(state->lock);
            state->result = std::move(result);
            return true;
        });
        if (started)
            state_ = std::move(state);
        return started;
    }

    bool underway() const
    {
        if (!state_)
            return false;
        const std::lock_guard<std::mutex> guard(state_->lock);
        return !state_->result.has_value();
    }

    // The result once the reading is over, handed out once; nothing while it runs or when none was
    // started.
    std::optional<Result> take()
    {
        if (!state_)
            return std::nullopt;
        std::optional<Result> result;
        {
            const std::lock_guard<std::mutex> guard(state_->lock);
            result = std::move(state_->result);
        }
        if (result)
            state_.reset();
        return result;
    }

    void drop() { state_.reset(); }

private:
    struct State {
        std::mutex lock;
        std::optional<Result> result;
    };

    std::shared_ptr<State> state_;
};

} // namespace vesmor
