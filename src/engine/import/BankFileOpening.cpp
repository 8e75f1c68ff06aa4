#include "import/BankFileOpening.h"

#include "core/UserError.h"
#include "core/WorkProgress.h"
#include "database/Database.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <exception>

namespace vesmor {

namespace {

// Often enough for the bar to move smoothly, seldom enough to cost nothing.
constexpr int pollMs = 50;

} // namespace

// What the worker and the window's thread share. The outcome is written by the worker before it
// hands the end over through the receiver's event queue, and read only after that.
struct BankFileOpening::Shared {
    WorkProgress progress;
    Outcome outcome;
};

namespace {

// Runs on the worker thread. Whatever it ends with, a stop asked for meanwhile wins: a read cut
// short may have failed or given up quietly on the way, and its result is not wanted anyway.
BankFileOpening::Outcome readInto(const QString& path, const QString& databasePath,
    const BankReviewContext& context, WorkProgress& progress)
{
    BankFileOpening::Outcome outcome;
    try {
        Database database(databasePath);
        database.exec(QStringLiteral("PRAGMA query_only = ON;"));
        database.interruptWhen(&progress.stopFlag());
        BankReview review = readBankReview(database, path, context, &progress);
        progress.check();
        outcome.review = std::move(review);
    } catch (const WorkStopped&) {
        return {};
    } catch (const UserError& error) {
        outcome.error = error.message();
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    } catch (...) {
        outcome.error = QStringLiteral("The bank file could not be read for an unknown reason.");
    }
    if (progress.stopRequested())
        return {};
    return outcome;
}

} // namespace

BankFileOpening::BankFileOpening(const QString& path, const QString& databasePath, BankReviewContext context,
    QObject* receiver, std::function<void(const QUuid& id)> ended)
    : fileName_(QFileInfo(path).fileName())
    , shared_(std::make_shared<Shared>())
{
    worker_.reset(QThread::create([shared = shared_, id = id_, path, databasePath,
                                      context = std::move(context), receiver, ended = std::move(ended)] {
        shared->outcome = readInto(path, databasePath, context, shared->progress);
        QMetaObject::invokeMethod(
            receiver, [ended, id] { ended(id); }, Qt::QueuedConnection);
    }));
    worker_->start();

    poll_.setInterval(pollMs);
    connect(&poll_, &QTimer::timeout, this, [this] {
        const int now = permille();
        if (now == shown_)
            return;
        shown_ = now;
        Q_EMIT progressChanged(now);
    });
    poll_.start();
}

BankFileOpening::~BankFileOpening()
{
    shared_->progress.stop();
    worker_->wait();
}

int BankFileOpening::permille() const
{
    return shared_->progress.permille();
}

void BankFileOpening::stop()
{
    shared_->progress.stop();
}

bool BankFileOpening::isStopping() const
{
    return shared_->progress.stopRequested();
}

BankFileOpening::Outcome BankFileOpening::takeOutcome()
{
    return std::exchange(shared_->outcome, Outcome());
}

} // namespace vesmor
