#pragma once

#include "book/BookGenerator.h"
#include "store/AppStore.h"

#include <QString>

#include <memory>

namespace vesmor {
class Database;
class AppStore;
}

namespace benchmark {
class State;
}

namespace vesmor::bench {

// A folder for the files one benchmark run writes; removed when the process ends.
QString scratchFolder();

// Points the program's preferences at a file in the scratch folder, so the user's own (their
// currency, say) do not change the figures. Later calls do nothing.
void useScratchSettings();

// A synthetic book of `transactions` rows made with the default plan, written once and kept in
// the book cache (VESMOR_BENCH_BOOKS, else the folder the build names) for later runs. The file
// is never opened for writing by the benchmarks: copy it first.
QString cachedBook(int transactions);

// The plan cachedBook uses for a size.
BookPlan cachedBookPlan(int transactions);

// A synthetic book made with `plan`, written once and kept in the book cache like the books of
// the default plan.
QString cachedBook(const BookPlan& plan);

// The plan of a book of many accounts, none of which dwarfs the others: 60 accounts, the
// largest with about 1/60 of the rows.
BookPlan manyAccountsPlan(int transactions);

// Makes today the book's own today, so the figures do not drift as the calendar moves away
// from the book.
void useBookClock(int transactions);

// A copy of the cached book in the scratch folder under `name`, replacing an earlier one.
QString freshCopy(int transactions, const QString& name);
QString freshCopy(const BookPlan& plan, const QString& name);

// The book's connection as the program opens it: migrated and prepared.
std::unique_ptr<Database> openForStore(const QString& path);

// One open store per book size, on a copy that has been opened once already (so whatever the
// first opening adds to a file is in place), kept for the whole run. Sets the book's clock.
struct OpenBook {
    QString path;
    BookSummary summary;
    AppStore store;
};
OpenBook& openBook(int transactions);

// Marks the benchmark failed when the store reports an error.
void failOnError(benchmark::State& state, const AppStore& store);

// A store open on a private copy of the cached book of that size (opened, migrated and prepared
// as the program does), with today held at the book's own today so that figures do not drift.
// The copy is named `name` in the scratch folder.
std::unique_ptr<AppStore> openBookCopy(int transactions, const QString& name);
std::unique_ptr<AppStore> openBookCopy(const BookPlan& plan, const QString& name);

// The id of the newest transaction dated from `from` up to `to` (exclusive), 0 when there is none:
// the one a benchmark edits as a user would edit a recent row.
qint64 newestTransactionBetween(AppStore& store, const QString& from, const QString& to);

// With `on`, changes the amount of the newest transaction dated from `from` up to `to`
// (exclusive) by a cent before each round, outside the timing, and has the store take it in, as
// after an edit in a register; the amount is put back when the benchmark ends. Without, does nothing: the figures of an
// unchanged file.
class EditBeforeRounds {
public:
    EditBeforeRounds(AppStore& store, const QString& from, const QString& to, bool on);
    ~EditBeforeRounds();
    EditBeforeRounds(const EditBeforeRounds&) = delete;
    EditBeforeRounds& operator=(const EditBeforeRounds&) = delete;

    void beforeRound(benchmark::State& state);
    // The edit alone, neither taken in by the store nor kept out of the timing: for a benchmark
    // that times the store's reload after it as well.
    void write();

private:
    AppStore& store_;
    qint64 edited_ = 0;
    qint64 step_ = 1;
};

// The process's resident memory now ("VmRSS") or at its peak ("VmHWM"), in KiB, read from
// /proc/self/status; 0 when it cannot be read.
qint64 memoryKiB(const char* field);

// Makes the current resident size the peak, so that the next "VmHWM" belongs to what follows.
void resetPeakMemory();

} // namespace vesmor::bench
