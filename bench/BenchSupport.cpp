/*
 * Supplies the benchmarks with synthetic books, open stores and memory figures that stay
 * comparable between runs. A plan is turned into a cached book once, the cached file is copied
 * into a scratch folder, and a store is opened on the copy, so edits never reach the cache.
 * Settings, clock, scratch folder and the open books per size are state shared by the whole
 * process; settings and clock are set before a store is built. EditBeforeRounds changes one row
 * between rounds, and two helpers read and reset the kernel's memory counters.
 */
#include "BenchSupport.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <map>

namespace vesmor::bench {

namespace {

QString bookFolder()
{
    // A variable that is set but empty counts as unset. The folder lies apart from the scratch
    // folder, whose contents go when the process ends.
    const QString chosen = qEnvironmentVariable("VESMOR_BENCH_BOOKS");
#ifdef VESMOR_BENCH_BOOK_DIR
    const QString folder = chosen.isEmpty() ? QStringLiteral(VESMOR_BENCH_BOOK_DIR) : chosen;
#else
    const QString folder
        = chosen.isEmpty() ? QDir::tempPath() + QStringLiteral("/vesmor-bench-books") : chosen;
#endif
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString scratchFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + "/vesmor-bench-XXXXXX");
    return dir.path();
}

void useScratchSettings()
{
    // The initializer of a function-local static runs once, on the first call, which is what turns
    // later calls into no-ops.
    static const bool done = [] {
        AppSettings::useFile(scratchFolder() + QStringLiteral("/settings.json"));
        return true;
    }();
    (void)done;
}

BookPlan cachedBookPlan(int transactions)
{
    BookPlan plan;
    plan.transactions = transactions;
    return plan;
}

BookPlan manyAccountsPlan(int transactions)
{
    BookPlan plan = cachedBookPlan(transactions);
    plan.accounts = 60;
    plan.evenShares = true;
    return plan;
}

QString cachedBook(int transactions)
{
    return cachedBook(cachedBookPlan(transactions));
}

QString cachedBook(const BookPlan& plan)
{
    // The default plan's books keep the names earlier runs gave them.
    QString shape;
    if (plan.accounts > 0)
        shape = QStringLiteral("-%1%2").arg(plan.accounts).arg(plan.evenShares ? "even" : "");
    // The file name is the cache key: a new generator version, size or seed misses the old file
    // and gets a book of its own. With 1000 transactions, manyAccountsPlan ends the name in
    // "-60even". The arg calls bind to the literal alone, so a percent sign in the folder's path
    // is left as it is.
    const QString path = bookFolder()
        + QStringLiteral("/book-v%1-%2-%3%4.vsm")
              .arg(bookGeneratorVersion)
              .arg(plan.transactions)
              .arg(plan.seed)
              .arg(shape);
    if (QFileInfo::exists(path))
        return path;
    QTextStream(stderr) << "Writing the synthetic book " << path << " …\n";
    // Written under another name first, so that an interrupted run leaves no half book behind.
    const QString partial = path + QStringLiteral(".partial");
    generateBook(partial, plan);
    // QFile::rename refuses to replace an existing file.
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        qFatal("Could not move the synthetic book into %s", qPrintable(path));
    return path;
}

void useBookClock(int transactions)
{
    const QDate today = cachedBookPlan(transactions).today;
    // The day is captured by value because the clock is asked long after this function has
    // returned.
    DateUtil::setClockForTesting([today] { return QDateTime(today, QTime(12, 0)); });
}

QString freshCopy(int transactions, const QString& name)
{
    return freshCopy(cachedBookPlan(transactions), name);
}

QString freshCopy(const BookPlan& plan, const QString& name)
{
    const QString source = cachedBook(plan);
    const QString target = scratchFolder() + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so the earlier copy has to go first. A name should therefore
    // serve one open store at a time.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        qFatal("Could not copy %s", qPrintable(source));
    // QFile::copy carries the source's permissions over, and the copy must be writable even if the
    // cached book is not.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

std::unique_ptr<Database> openForStore(const QString& path)
{
    auto db = std::make_unique<Database>(path);
    db->migrate();
    prepareConnection(*db);
    return db;
}

OpenBook& openBook(int transactions)
{
    static std::map<int, std::unique_ptr<OpenBook>> books;
    // A size seen for the first time gets a null entry here, and the reference lets the block
    // below fill it in place.
    std::unique_ptr<OpenBook>& book = books[transactions];
    if (!book) {
        useScratchSettings();
        useBookClock(transactions);
        book = std::make_unique<OpenBook>();
        book->path = freshCopy(transactions, QStringLiteral("open-%1.vsm").arg(transactions));
        book->summary = summarizeBook(book->path);
        book->store.setDatabase(openForStore(book->path));
        book->store.reload();
    }
    // The clock is shared by the process, so a book of another size may have moved it since this
    // one was opened.
    useBookClock(transactions);
    return *book;
}

void failOnError(benchmark::State& state, const AppStore& store)
{
    if (store.errorMessage())
        state.SkipWithError(qPrintable(*store.errorMessage()));
}

qint64 newestTransactionBetween(AppStore& store, const QString& from, const QString& to)
{
    // Newest means the highest id, not the latest date. From 2024-01-01 to 2024-02-01 covers
    // exactly January.
    return store.db()
        ->query<qint64>("SELECT MAX(id) FROM transactions WHERE date >= ? AND date < ?", {from, to},
            [](const Database::Row& row) { return row.int64(0); })
        .value(0);
}

EditBeforeRounds::EditBeforeRounds(AppStore& store, const QString& from, const QString& to, bool on)
    : store_(store)
    , edited_(on ? newestTransactionBetween(store, from, to) : 0)
{
}

EditBeforeRounds::~EditBeforeRounds()
{
    // An odd number of rounds left the amount a cent off.
    if (edited_ != 0 && step_ < 0) {
        store_.db()->run("UPDATE transactions SET amount_cents = amount_cents - 1 WHERE id = ?", {edited_});
        store_.reload();
    }
}

void EditBeforeRounds::beforeRound(benchmark::State& state)
{
    // Zero stands for no row to edit, either because editing is off or because the range held
    // none.
    if (edited_ == 0)
        return;
    state.PauseTiming();
    write();
    // As after a commit: the store takes the change in before any page builds its data again.
    store_.reload();
    state.ResumeTiming();
}

void EditBeforeRounds::write()
{
    if (edited_ == 0)
        return;
    store_.db()->run(
        "UPDATE transactions SET amount_cents = amount_cents + ? WHERE id = ?", {step_, edited_});
    // The sign flips each time, so the amount never drifts: three writes add 1, -1 and 1, leaving
    // it one cent up with a step of -1, which the destructor takes as its cue to undo.
    step_ = -step_;
}

std::unique_ptr<AppStore> openBookCopy(int transactions, const QString& name)
{
    return openBookCopy(cachedBookPlan(transactions), name);
}

std::unique_ptr<AppStore> openBookCopy(const BookPlan& plan, const QString& name)
{
    useScratchSettings();
    useBookClock(plan.transactions);
    auto database = std::make_unique<Database>(freshCopy(plan, name));
    database->migrate();
    prepareConnection(*database);
    auto store = std::make_unique<AppStore>();
    store->setDatabase(std::move(database));
    store->reload();
    return store;
}

qint64 memoryKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon keeps a field from matching a longer name that begins alike. A line such as
    // "VmRSS:   20480 kB" is cut to "20480 kB", and its first word gives 20480.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void resetPeakMemory()
{
    // Writing 5 to clear_refs resets the peak resident size to the current one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If the file cannot be opened, the old peak stands and a later "VmHWM" still includes what
    // came before.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace vesmor::bench
