#include "database/BesideReading.h"

#include "database/Database.h"
#include "database/RangedFold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesmor {

BesideReadings& besideReadings()
{
    static BesideReadings readings;
    return readings;
}

namespace {

// How often a reading lets go of the file for a commit before it reads on from a copy of the book
// instead. Under edits that come faster than a pass takes, a reading that always let go would
// start again for ever and its page would never show its figures; after this many starts it reads
// the book as the copy holds it, to the end of its pass, and its owner takes in what the commits
// changed since from the change log afterwards, as it does for any change made while a reading
// runs. Only when no copy can be made does it keep hold of the file, the commits waiting for it.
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

    // From now on the reading is no longer asked to let go: it reads from a copy of its own.
    void readOnAlone(Database& reader)
    {
        reader.interruptWhen(nullptr);
        const std::lock_guard<std::mutex> guard(running().lock);
        std::erase(running().yieldFlags, flag_);
        flag_->store(false);
    }

    // From now on the reading is no longer asked to let go; a connection that waits for the file
    // waits until it is over. Called once `reader` holds its read lock: a wait for a reading
    // that itself still waits for the file to be free would never end.
    void holdToTheEnd(Database& reader)
    {
        readOnAlone(reader);
        const std::lock_guard<std::mutex> guard(running().lock);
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

// Where a copy of `file` may be written: beside it when its folder is this user's alone, as the
// private folder of a protected book's working copy is, which is kept in memory and must not be
// copied out to a disk; else the temporary folder.
QByteArray folderForCopiesOf(const char* file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
    struct stat info { };
    if (::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0)
        return folder;
    return QFile::encodeName(QDir::tempPath());
}

// A copy of the book that a reading goes on with once it has let go of the file a few times,
// made while it holds the file's read lock, so that it is the book as one commit left it. No
// commit touches the copy: the rest of the pass holds nothing, and a commit waits for the copy
// (some hundredths of a second at a million transactions, the kernel copying from its cache)
// instead of for a whole pass. The copy is this user's alone, and its name goes as soon as its
// connection has it open: nothing of it is left when the pass ends, however it ends.
class PassCopy {
public:
    // Nothing when no copy can be made here; the reading then keeps hold of the file.
    static std::unique_ptr<PassCopy> of(Database& reader)
    {
        const char* file = sqlite3_db_filename(reader.handle(), "main");
        if (!file || !*file)
            return nullptr;
        QByteArray name = folderForCopiesOf(file) + "/vesmor-reading-XXXXXX";
        const int to = ::mkostemp(name.data(), O_CLOEXEC);
        bool copied = to >= 0;
        try {
            if (copied)
                reader.copyFileInto(to);
        } catch (const UserError&) {
            copied = false;
        }
        if (to >= 0)
            ::close(to);
        std::unique_ptr<PassCopy> copy;
        try {
            if (copied) {
                copy.reset(new PassCopy(std::make_unique<Database>(QFile::decodeName(name))));
                copy->db_->exec(QStringLiteral("PRAGMA query_only = ON;"));
                copy->db_->exec(QStringLiteral("BEGIN;"));
                // The first read opens the file and takes its lock, which the pass keeps to its end.
                copy->db_->exec(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
            }
        } catch (const UserError&) {
            copy.reset();
        }
        if (to >= 0)
            ::unlink(name.constData());
        return copy;
    }
    PassCopy(const PassCopy&) = delete;
    PassCopy& operator=(const PassCopy&) = delete;

    Database& db() { return *db_; }

private:
    explicit PassCopy(std::unique_ptr<Database> db)
        : db_(std::move(db))
    {
    }

    std::unique_ptr<Database> db_;
};

// Runs `work` until it keeps what it read: after each time it let go of the file for a commit, it
// begins a new read transaction, whose first read waits for that commit. Its owner waits for a
// result, so a failure to end or begin a transaction only leaves the next pass outside one.
void runUntilKept(Database& reader, const std::function<bool(Database&)>& work)
{
    RunningReading reading;
    reader.interruptWhen(&reading.flag());
    int restarts = 0;
    std::unique_ptr<PassCopy> copy;
    Database* source = &reader;
    const auto restart = [&reader](const QString& step) {
        try {
            reader.exec(step);
        } catch (const UserError&) {
        }
    };
    while (!work(*source)) {
        restart(QStringLiteral("ROLLBACK;"));
        restart(QStringLiteral("BEGIN;"));
        reading.flag().store(false);
        if (++restarts != mostRestarts || copy || !takeReadLock(reader))
            continue;
        copy = PassCopy::of(reader);
        if (!copy) {
            reading.holdToTheEnd(reader);
            continue;
        }
        reading.readOnAlone(reader);
        source = &copy->db();
        restart(QStringLiteral("ROLLBACK;"));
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
