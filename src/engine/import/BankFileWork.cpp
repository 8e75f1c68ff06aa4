#include "import/BankFileWork.h"

#include "core/DateUtil.h"
#include "core/FreeBeside.h"
#include "core/UserError.h"
#include "core/WorkProgress.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "files/DocCrypto.h"
#include "database/TriggerLog.h"
#include "store/AppStore.h"
#include "store/StoreCaches.h"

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
struct BankFileWork::Shared {
    WorkProgress progress;
    Outcome outcome;
};

namespace {

// The whole book as the store's reload reads it, read here rather than on the window's thread,
// which a book grown by a million rows would keep busy for half a second. Stopping no longer
// undoes anything by now, so a stop or a failure only leaves the reading to the window.
std::shared_ptr<const WholeBookReading> readAfterCommit(Database& book)
{
    try {
        return StoreCaches::readWhole(book, DateUtil::todayISO());
    } catch (...) {
        return nullptr;
    }
}

// A bulk write changes pages all over the indexes. A page cache sized for the whole book, as the
// window's connection has, would keep every changed page until the commit: a million lines took
// a quarter of a gigabyte more and half as long again as with a smaller cache, which hands its
// changed pages to the file as it goes. Too small a one fails the other way: the bank ids a CSV
// download is given are hashes, so its lines land all over their index of a big book, and with
// 16 MiB a million of them into a book of a million took 10 s, with 32 MiB 9.2 s, and 64 MiB
// did no better for 40 MB more. The reading after the commit goes through the mapping of the
// file and needs no cache either.
void prepareForBulkWriting(Database& database)
{
    prepareConnection(database);
    constexpr int bulkWriteCacheKiB = 32 * 1024;
    database.exec(QStringLiteral("PRAGMA cache_size = -%1;").arg(bulkWriteCacheKiB));
}

// Runs on the worker thread. Whatever it ends with, a stop asked for meanwhile wins, unless the
// import was written: work cut short may have failed or given up quietly on the way, and its
// result is not wanted anyway, but what is in the book must be told. The connection is closed
// before the outcome goes back, so that what the window reads next is a file no other connection
// holds.
BankFileWork::Outcome run(BankFileWork::Step step, const QString& databasePath, const BankFileWork::Work& work,
    WorkProgress& progress)
{
    BankFileWork::Outcome outcome;
    try {
        Database database(databasePath);
        if (step == BankFileWork::Step::reading)
            database.exec(QStringLiteral("PRAGMA query_only = ON;"));
        else
            prepareForBulkWriting(database);
        database.interruptWhen(&progress.stopFlag());
        outcome = work(database, progress);
        if (outcome.committed)
            outcome.bookAfter = readAfterCommit(database);
        database.close();
        // What a reading held while it went, a hundred megabytes and more for a large file, is not
        // held on to after it; the window shows the reading's progress until its end.
        if (step == BankFileWork::Step::reading)
            returnFreedMemory();
    } catch (const WorkStopped&) {
        return {};
    } catch (const UserError& error) {
        outcome.error = error.message();
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    } catch (...) {
        outcome.error = step == BankFileWork::Step::reading
            ? QStringLiteral("The bank file could not be read for an unknown reason.")
            : QStringLiteral("The book could not be changed for an unknown reason.");
    }
    if (progress.stopRequested() && !outcome.committed)
        return {};
    return outcome;
}

} // namespace

BankFileWork::BankFileWork(Step step, const QString& fileName, const QString& databasePath, Work work,
    QObject* receiver, std::function<void(const QUuid& id)> ended, Again again)
    : step_(step)
    , fileName_(fileName)
    , again_(again)
    , shared_(std::make_shared<Shared>())
{
    worker_.reset(QThread::create([shared = shared_, id = id_, step, databasePath, work = std::move(work),
                                      receiver, ended = std::move(ended)] {
        shared->outcome = run(step, databasePath, work, shared->progress);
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

BankFileWork::~BankFileWork()
{
    shared_->progress.stop();
    worker_->wait();
}

int BankFileWork::permille() const
{
    return shared_->progress.permille();
}

void BankFileWork::stop()
{
    shared_->progress.stop();
}

bool BankFileWork::isStopping() const
{
    return shared_->progress.stopRequested();
}

BankFileWork::Outcome BankFileWork::takeOutcome()
{
    return std::exchange(shared_->outcome, Outcome());
}

namespace {

// The file the store's connection has open (the working copy of a protected book), which holds
// all it has written while it is in no transaction, as between two events.
QString bookForWork(AppStore& store)
{
    const std::optional<QString> file = store.db() ? store.db()->fileForCopies() : std::nullopt;
    return file.value_or(store.docCrypto() ? store.workPath() : store.dataPath());
}

// How many changes the store's connection had made, or -1 inside a transaction, whose changes may
// still come after the work's.
qint64 storeChanges(AppStore& store)
{
    Database* db = store.db();
    try {
        return db && TriggerLog::usable(*db) ? db->changeMark().ownChanges : -1;
    } catch (const UserError&) {
        return -1;
    }
}

// Back on the window's thread once work has ended: the store lets it go, and what it ended with
// is handed on; nothing when the store let it go meanwhile.
void finish(AppStore& store, const QUuid& id, qint64 storeChangesBefore,
    const std::function<void(BankFileWork::Outcome)>& ended)
{
    const std::shared_ptr<BankFileWork> work = store.bankFileWork();
    if (!work || work->id() != id)
        return;
    BankFileWork::Outcome outcome = work->takeOutcome();
    outcome.storeChangesBefore = storeChangesBefore;
    store.setBankFileWork(nullptr);
    store.setIsImporting(false);
    ended(std::move(outcome));
}

} // namespace

void startBankFileWork(AppStore& store, BankFileWork::Step step, const QString& fileName,
    BankFileWork::Work work, std::function<void(BankFileWork::Outcome)> ended, BankFileWork::Again again)
{
    AppStore* receiver = &store;
    const qint64 changesBefore = storeChanges(store);
    auto started = std::make_shared<BankFileWork>(
        step, fileName, bookForWork(store), std::move(work), receiver,
        [receiver, changesBefore, ended = std::move(ended)](
            const QUuid& id) { finish(*receiver, id, changesBefore, ended); },
        again);
    store.setIsImporting(true);
    store.setBankFileWork(std::move(started));
}

void readBookWrittenBeside(AppStore& store, const BankFileWork::Outcome& outcome)
{
    // Another connection wrote the book: nothing remembered from before may be reused, and the
    // book may have grown many times over, past what the connection was sized for.
    if (!outcome.bookAfter || !store.takeOverWholeReading(*outcome.bookAfter, outcome.storeChangesBefore))
        store.invalidateReloadCaches();
    if (Database* db = store.db())
        prepareConnection(*db);
    store.reload();
}

BankFileWork::Work readingBankFile(const QString& path, BankReviewContext context)
{
    return [path, context = std::move(context)](Database& book, WorkProgress& progress) {
        BankFileWork::Outcome outcome;
        outcome.review = readBankReview(book, path, context, &progress);
        progress.check();
        return outcome;
    };
}

BankFileWork::Work classifyingStatement(ImportedStatement statement, std::optional<qint64> accountID,
    ImportSuggestions suggestions, QHash<QString, PayeeRule> rules)
{
    return [statement = std::move(statement), accountID, suggestions = std::move(suggestions),
               rules = std::move(rules)](Database& book, WorkProgress& progress) {
        BankFileWork::Outcome outcome;
        outcome.rows = classifyImport(&book, statement, accountID, suggestions, rules, &progress);
        progress.check();
        return outcome;
    };
}

BankFileWork::Work readingUnderMapping(CsvFile csv, CSVMapping mapping, std::optional<qint64> accountID,
    ImportSuggestions suggestions, QHash<QString, PayeeRule> rules)
{
    return [csv = std::move(csv), mapping = std::move(mapping), accountID, suggestions = std::move(suggestions),
               rules = std::move(rules)](Database& book, WorkProgress& progress) {
        BankReview review;
        review.csv = csv;
        review.mapping = mapping;
        review.statements = {ImportedStatement()};
        review.destinations = {accountID};
        review.destinationNotes = {QString()};
        review.suggestions = suggestions;
        review.rules = rules;
        applyMapping(review, &book, &progress);
        progress.check();
        BankFileWork::Outcome outcome;
        outcome.rows = std::move(review.rows[0]);
        outcome.skippedRows = review.skippedRows;
        return outcome;
    };
}

} // namespace vesmor
