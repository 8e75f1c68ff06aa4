#include "export/OrderedParts.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesmor {

namespace {

// Thrown through a worker's PartWriter when the whole text is abandoned.
struct Stopped { };

struct Shared {
    Shared(int parts, qsizetype limit)
        : queued(size_t(parts))
        , finished(size_t(parts), false)
        , waitingLimit(limit)
    {
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::deque<std::string>> queued; // each part's pieces not yet handed on
    std::vector<bool> finished;
    // A part made ahead (a big register behind a small one) would otherwise wait whole until the
    // parts before it are handed on: this bounds the memory whatever the sizes of the parts.
    const qsizetype waitingLimit;
    int next = 0; // the next part a worker takes
    int current = 0; // the part being handed on
    qsizetype waiting = 0; // bytes in `queued`
    bool stopped = false;
    std::exception_ptr failure;
    // Pieces handed on go back to the workers: memory already touched is filled again much
    // faster than fresh memory.
    std::vector<std::string> spare;
};

// Queues a piece of `part`. The part being handed on never waits while nothing of it is queued,
// so the others waiting for room can never hold it up.
void queuePiece(Shared& shared, int part, const char* data, qsizetype size)
{
    std::string piece;
    {
        std::unique_lock guard(shared.lock);
        shared.changed.wait(guard, [&] {
            return shared.stopped || shared.waiting < shared.waitingLimit
                || (part == shared.current && shared.queued[size_t(part)].empty());
        });
        if (shared.stopped)
            throw Stopped {};
        shared.waiting += size; // counted now, so that workers filling pieces side by side stay within
        if (!shared.spare.empty()) {
            piece = std::move(shared.spare.back());
            shared.spare.pop_back();
        }
    }
    piece.assign(data, size_t(size));
    const std::lock_guard guard(shared.lock);
    shared.queued[size_t(part)].push_back(std::move(piece));
    shared.changed.notify_all();
}

void stopWith(Shared& shared, std::exception_ptr failure)
{
    const std::lock_guard guard(shared.lock);
    if (!shared.failure)
        shared.failure = std::move(failure);
    shared.stopped = true;
    shared.changed.notify_all();
}

void work(Shared& shared, const PartWriterStart& start)
{
    try {
        const PartWriter write = start();
        for (;;) {
            int part = 0;
            {
                const std::lock_guard guard(shared.lock);
                if (shared.stopped || shared.next >= int(shared.finished.size()))
                    return;
                part = shared.next++;
            }
            write(part, [&shared, part](const char* data, qsizetype size) {
                if (size > 0)
                    queuePiece(shared, part, data, size);
            });
            const std::lock_guard guard(shared.lock);
            shared.finished[size_t(part)] = true;
            shared.changed.notify_all();
        }
    } catch (const Stopped&) {
    } catch (...) {
        stopWith(shared, std::current_exception());
    }
}

// Stops and joins the workers however the handing on ends.
class Workers {
public:
    explicit Workers(Shared& shared)
        : shared_(shared)
    {
    }
    ~Workers() { stopAndJoin(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void start(const PartWriterStart& start)
    {
        threads_.emplace_back([this, &start] { work(shared_, start); });
    }

    void stopAndJoin()
    {
        {
            const std::lock_guard guard(shared_.lock);
            shared_.stopped = true;
            shared_.changed.notify_all();
        }
        for (std::thread& thread : threads_)
            thread.join();
        threads_.clear();
    }

private:
    Shared& shared_;
    std::vector<std::thread> threads_;
};

// The next piece of `part`, or false once the part is finished and all of it handed on.
bool nextPiece(Shared& shared, int part, std::string& piece)
{
    std::unique_lock guard(shared.lock);
    shared.changed.wait(guard, [&] {
        return shared.failure || !shared.queued[size_t(part)].empty() || shared.finished[size_t(part)];
    });
    if (shared.failure)
        std::rethrow_exception(shared.failure);
    std::deque<std::string>& queued = shared.queued[size_t(part)];
    if (queued.empty()) {
        shared.current = part + 1;
        shared.changed.notify_all();
        return false;
    }
    piece = std::move(queued.front());
    queued.pop_front();
    shared.waiting -= qsizetype(piece.size());
    shared.changed.notify_all();
    return true;
}

} // namespace

void writePartsInOrder(
    int parts, int workers, const PartWriterStart& start, const PieceSink& put, qsizetype waitingLimit)
{
    if (parts <= 0)
        return;
    Shared shared(parts, waitingLimit);
    Workers threads(shared);
    for (int i = 0; i < std::clamp(workers, 1, parts); ++i)
        threads.start(start);
    std::string piece;
    for (int part = 0; part < parts; ++part) {
        while (nextPiece(shared, part, piece)) {
            put(piece.data(), qsizetype(piece.size()));
            const std::lock_guard guard(shared.lock);
            shared.spare.push_back(std::move(piece));
        }
    }
    // A worker that took no part may still have failed to start (a connection it could not
    // open): the others did its share, but a failure is never passed over.
    threads.stopAndJoin();
    if (shared.failure)
        std::rethrow_exception(shared.failure);
}

} // namespace vesmor
