#include "database/BesideReading.h"

#include "database/Database.h"
#include "database/RangedFold.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <vector>

namespace vesmor {

BesideReadings& besideReadings()
{
    static BesideReadings readings;
    return readings;
}

namespace {

// How often a reading lets go of the file for a commit before it keeps hold of it to the end of
// its pass. Under edits that come faster than a pass takes, a reading that always let go would
// start again for ever and its page would never show its figures; after this many starts the
// commits wait for the one pass instead, and its owner takes in what they changed from the change
// log afterwards, as it does for any change made while a reading runs.
constexpr int mostRestarts = 3;

// The readings beside the window that are running, each by the flag that asks it to let go of the
// file, and how many of them keep hold of it to the end of their pass.
struct Running {
    std::mutex lock;
    std::vector<std::shared_ptr<std::atomic<bool>>> yieldFlags;
    int holding = 0;
    std::condition_variable holdersDone;
};

Running& running()
{
    static Running readings;
    return readings;
}

// The flag of the reading on this thread; none off the readings' threads.
thread_local const std::atomic<bool>* currentYieldFlag = nullptr;

// Holds a reading's flag among the running ones, and on this thread, while it runs.
class RunningReading {
public:
    RunningReading()
        : flag_(std::make_shared<std::atomic<bool>>(false))
    {
        const std::lock_guard<std::mutex> guard(running().lock);
        running().yieldFlags.push_back(flag_);
        currentYieldFlag = flag_.get();
    }
    ~RunningReading()
    {
        currentYieldFlag = nullptr;
        const std::lock_guard<std::mutex> guard(running().lock);
        std::erase(running().yieldFlags, flag_);
        if (holding_ && --running().holding == 0)
            running().holdersDone.notify_all();
    }
    RunningReading(const RunningReading&) = delete;
    RunningReading& operator=(const RunningReading&) = delete;

    std::atomic<bool>& flag() { return *flag_; }

    // From now on the reading is no longer asked to let go; a connection that waits for the file
    // waits until it is over. Called once `reader` holds its read lock: a wait for a reading
    // that itself still waits for the file to be free would never end.
    void holdToTheEnd(Database& reader)
    {
        reader.interruptWhen(nullptr);
        const std::lock_guard<std::mutex> guard(running().lock);
        std::erase(running().yieldFlags, flag_);
        flag_->store(false);
        ++running().holding;
        holding_ = true;
    }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
    bool holding_ = false;
};

// Begins the next pass's read transaction and takes its read lock, waiting for the commit that
// asked the reading to let go. False when the lock could not be taken.
bool takeReadLock(Database& reader)
{
    try {
        reader.exec(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
        return true;
    } catch (const UserError&) {
        return false;
    }
}

// Runs `work` until it keeps what it read: after each time it let go of the file for a commit, it
// begins a new read transaction, whose first read waits for that commit. Its owner waits for a
// result, so a failure to end or begin a transaction only leaves the next pass outside one.
void runUntilKept(Database& reader, const std::function<bool(Database&)>& work)
{
    RunningReading reading;
    reader.interruptWhen(&reading.flag());
    int restarts = 0;
    while (!work(reader)) {
        for (const QString& step : {QStringLiteral("ROLLBACK;"), QStringLiteral("BEGIN;")}) {
            try {
                reader.exec(step);
            } catch (const UserError&) {
            }
        }
        reading.flag().store(false);
        if (++restarts == mostRestarts && takeReadLock(reader))
            reading.holdToTheEnd(reader);
    }
    reader.interruptWhen(nullptr);
}

} // namespace

bool detail::askedToYield()
{
    return currentYieldFlag && currentYieldFlag->load();
}

void detail::askReadingsToYield()
{
    if (currentYieldFlag)
        return;
    const std::lock_guard<std::mutex> guard(running().lock);
    for (const std::shared_ptr<std::atomic<bool>>& flag : running().yieldFlags)
        flag->store(true);
}

void detail::waitForHoldingReadings()
{
    if (currentYieldFlag)
        return;
    std::unique_lock<std::mutex> guard(running().lock);
    running().holdersDone.wait(guard, [] { return running().holding == 0; });
}

bool detail::runBeside(Database& db, std::function<bool(Database&)> work)
{
    BesideReadings* readings = &besideReadings(); // made on this thread, where its signal is delivered
    std::shared_ptr<Database> reader;
    try {
        if (!worthReaders(db, "transactions"))
            return false;
        reader = openReaderOf(db);
        if (!reader)
            return false;
        // The whole reading is one read transaction on this one connection. The file keeps a
        // rollback journal, so a commit of the window's waits until the readers let go: readers
        // side by side on connections of their own, as a reading on the window's thread uses,
        // could be kept from starting by that waiting commit while the others hold on, and the
        // two would wait on each other until one failed. One connection inside a transaction
        // reads in one pass; a commit that waits for it asks it to let go (YieldingVfs), and it
        // reads again after.
        reader->exec(QStringLiteral("BEGIN;"));
    } catch (const UserError&) {
        return false;
    }
    QThreadPool::globalInstance()->start([work = std::move(work), reader, readings] {
        runUntilKept(*reader, work);
        QMetaObject::invokeMethod(readings, &BesideReadings::finished, Qt::QueuedConnection);
    });
    return true;
}

} // namespace vesmor
