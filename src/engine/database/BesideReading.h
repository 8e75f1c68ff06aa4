#pragma once

#include "core/UserError.h"
#include "database/Database.h"
#include "database/RangedFold.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vesmor {

// Tells the window's thread that a reading beside it has finished: whoever started one and waits
// for it asks again, and takes its result then.
class BesideReadings : public QObject {
    Q_OBJECT
signals:
    void finished();
};

BesideReadings& besideReadings();

namespace detail {
// Runs `work` on a thread of the pool, then emits besideReadings().finished() on the thread that
// made besideReadings().
void runBeside(std::function<void()> work);
} // namespace detail

// A reading of a big book on a connection of its own beside the window's thread, in one pass
// inside one read transaction, so that the window answers while it runs; its owner shows what it showed, or
// that it is reading, until the result is in. Dropping the reading (a new start, or the owner gone) leaves
// its thread to finish into nothing.
template<class Result> class BesideReading {
public:
    // Starts `read` on a read-only connection that sees what `db` sees; false when no connection
    // can follow `db` (a database in memory, or one inside a transaction), and nothing started.
    // `read` runs on another thread: it may touch nothing but that connection and what it
    // captured by value. A UserError out of it gives a default Result, which should read as a
    // failure.
    bool start(Database& db, std::function<Result(Database&)> read)
    {
        std::shared_ptr<Database> reader = openReaderOf(db);
        if (!reader)
            return false;
        // The whole reading is one read transaction on this one connection. The file keeps a
        // rollback journal, so a commit of the window's waits until the readers let go: readers
        // side by side on connections of their own, as a reading on the window's thread uses,
        // could be kept from starting by that waiting commit while the others hold on, and the
        // two would wait on each other until one failed. One connection inside a transaction
        // reads in one pass, and a commit waits at most for the rest of that pass.
        try {
            reader->exec(QStringLiteral("BEGIN;"));
        } catch (const UserError&) {
            return false;
        }
        besideReadings(); // made on this thread, where its signal is to be delivered
        auto state = std::make_shared<State>();
        state_ = state;
        detail::runBeside([state, reader, read = std::move(read)] {
            Result result;
            try {
                result = read(*reader);
            } catch (const UserError&) {
                result = Result();
            }
            const std::lock_guard<std::mutex> guard(state->lock);
            state->result = std::move(result);
        });
        return true;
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
