// What a user waits for on a big book, each from a fresh connection as the program gets it:
// opening a book (the connection, the first reload and the opening snapshot), the daily backup,
// closing a book (its backup included), saving a protected book (on the window's thread, and in
// the background as after an edit), setting a password, and the QIF and CSV exports. Every run works on its own copy of a cached synthetic book (see
// BenchSupport.h), in the scratch folder, with the backups there too.

#include "BenchSupport.h"

#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/Protection.h"
#include "document/SaveAs.h"
#include "document/SessionSnapshot.h"
#include "export/Export.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace vesmor;

namespace {

const QString kPassword = QStringLiteral("bench password");

// Answers every password question with kPassword and declines everything else.
class BenchPrompts : public DeclineAllPrompts {
public:
    std::optional<NewPasswordEntries> newPasswordDialog(
        const QString&, const QString&, const QString&) override
    {
        return NewPasswordEntries {kPassword, kPassword};
    }
    std::optional<QString> existingPasswordDialog(const QString&, const QString&) override
    {
        return kPassword;
    }
    std::optional<SaveChoice> chooseSaveLocation(const FilePanel&) override
    {
        if (saveTo.isEmpty())
            return std::nullopt;
        return SaveChoice {saveTo, false};
    }
    QString saveTo;
};

// The store's preferences and backups stay in the scratch folder.
void useScratchBackups()
{
    bench::useScratchSettings();
    const QString backups = bench::scratchFolder() + QStringLiteral("/backups");
    QDir().mkpath(backups);
    AppSettings::setValue(QStringLiteral("backupFolderPath"), backups);
}

QString freshCopy(int transactions, const QString& name)
{
    const QString target = bench::scratchFolder() + QLatin1Char('/') + name;
    QFile::remove(target);
    // Setting a password writes a sealed copy beside it, which must not be there yet.
    QFile::remove(QString(target).replace(QStringLiteral(".vsm"), QStringLiteral(" (Protected).vsm")));
    if (!QFile::copy(bench::cachedBook(transactions), target))
        qFatal("Could not copy the book to %s", qPrintable(target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// A store with its prompts, closed and cleaned when it goes.
struct BenchStore {
    BenchPrompts prompts;
    AppStore store;
    BenchStore() { store.setPrompts(&prompts); }
    ~BenchStore()
    {
        shutdownDocument(store);
        store.setPrompts(nullptr);
    }
};

void failOnError(benchmark::State& state, const AppStore& store)
{
    if (store.errorMessage())
        state.SkipWithError(qPrintable(*store.errorMessage()));
}

void removeBackups()
{
    QDir(AppSettings::customBackupFolder().value_or(QString())).removeRecursively();
    QDir().mkpath(*AppSettings::customBackupFolder());
}

// A book opened, or protected, some time ago: the work that follows its opening snapshot off the
// window's thread is done, so what is measured next does not wait for it.
void settled(AppStore& store)
{
    finishSessionSnapshot(store);
}

// File > Open of a book not open before in this process: what the window waits for.
// `snapshot_ms` is the wall time until the opening snapshot is complete, counted from the start of
// the open.
void BM_OpenBookWithSnapshot(benchmark::State& state)
{
    useScratchBackups();
    const int size = int(state.range(0));
    double snapshotMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy(size, QStringLiteral("Open.vsm"));
        auto holder = std::make_unique<BenchStore>();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        open(holder->store, path, false);
        state.PauseTiming();
        finishSessionSnapshot(holder->store);
        snapshotMs += double(clock.nsecsElapsed()) / 1e6;
        failOnError(state, holder->store);
        holder.reset();
        removeBackups();
        state.ResumeTiming();
    }
    state.counters["snapshot_ms"] = snapshotMs / double(state.iterations());
}
BENCHMARK(BM_OpenBookWithSnapshot)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The backup written once a day at close, switch and quit, of a book that is open.
void BM_DailyBackup(benchmark::State& state)
{
    useScratchBackups();
    BenchStore holder;
    open(holder.store, freshCopy(int(state.range(0)), QStringLiteral("Backup.vsm")), false);
    settled(holder.store);
    for (auto _ : state) {
        state.PauseTiming();
        removeBackups();
        state.ResumeTiming();
        autoBackup(holder.store);
    }
    failOnError(state, holder.store);
}
BENCHMARK(BM_DailyBackup)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Closing a book, its daily backup and (protected) its last save included.
void BM_CloseBook(benchmark::State& state)
{
    useScratchBackups();
    const bool isProtected = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto holder = std::make_unique<BenchStore>();
        open(holder->store, freshCopy(int(state.range(0)), QStringLiteral("Close.vsm")), false);
        if (isProtected)
            protectWithPassword(holder->store);
        settled(holder->store);
        removeBackups();
        state.ResumeTiming();
        closeFile(holder->store);
        state.PauseTiming();
        failOnError(state, holder->store);
        holder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseBook)
    ->ArgNames({"n", "protected"})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Setting a password on an open book: a sealed copy becomes the open file.
void BM_SetPassword(benchmark::State& state)
{
    useScratchBackups();
    for (auto _ : state) {
        state.PauseTiming();
        auto holder = std::make_unique<BenchStore>();
        open(holder->store, freshCopy(int(state.range(0)), QStringLiteral("Plain.vsm")), false);
        settled(holder->store);
        removeBackups();
        state.ResumeTiming();
        protectWithPassword(holder->store);
        state.PauseTiming();
        if (!holder->store.isProtected())
            state.SkipWithError("the password was not set");
        failOnError(state, holder->store);
        holder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetPassword)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The save of a protected book made on the window's thread, as closing, switching and quitting
// (and the commands that change the file's password) run it.
void BM_SaveProtectedBook(benchmark::State& state)
{
    useScratchBackups();
    BenchStore holder;
    open(holder.store, freshCopy(int(state.range(0)), QStringLiteral("Sealed.vsm")), false);
    protectWithPassword(holder.store);
    settled(holder.store);
    for (auto _ : state) {
        if (!saveProtected(holder.store, true))
            state.SkipWithError("the save failed");
    }
    failOnError(state, holder.store);
}
BENCHMARK(BM_SaveProtectedBook)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The save after an edit, as the autosave and File > Save run it: the time is what the window
// waits for; `sealed_ms` is the wall time until the container on disk holds the change.
void BM_SaveProtectedInBackground(benchmark::State& state)
{
    useScratchBackups();
    BenchStore holder;
    open(holder.store, freshCopy(int(state.range(0)), QStringLiteral("Sealed.vsm")), false);
    protectWithPassword(holder.store);
    settled(holder.store);
    double sealedMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        saveProtectedInBackground(holder.store, true);
        state.PauseTiming();
        finishDocumentWrites(holder.store);
        sealedMs += double(clock.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    failOnError(state, holder.store);
    state.counters["sealed_ms"] = sealedMs / double(state.iterations());
}
BENCHMARK(BM_SaveProtectedInBackground)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// File > Export: the text of the whole book, written beside the scratch book by the command
// (a copy of the file taken, the text written from it off the window's thread). peak_MiB is how
// far the resident memory rose above where it was before the export.
void exportBook(benchmark::State& state, void (*command)(AppStore&), const QString& name)
{
    useScratchBackups();
    BenchStore holder;
    open(holder.store, freshCopy(int(state.range(0)), QStringLiteral("Export.vsm")), false);
    settled(holder.store);
    const QString target = bench::scratchFolder() + QLatin1Char('/') + name;
    holder.prompts.saveTo = target;
    qint64 peakKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 before = bench::memoryKiB("VmRSS");
        bench::resetPeakMemory();
        state.ResumeTiming();
        command(holder.store);
        state.PauseTiming();
        peakKiB = std::max(peakKiB, bench::memoryKiB("VmHWM") - before);
        state.ResumeTiming();
    }
    failOnError(state, holder.store);
    state.counters["file_MB"] = double(QFileInfo(target).size()) / (1024 * 1024);
    state.counters["peak_MiB"] = double(peakKiB) / 1024.0;
    QFile::remove(target);
}

void BM_ExportQif(benchmark::State& state)
{
    exportBook(state, &exportQIFWithPanel, QStringLiteral("Export.qif"));
}
BENCHMARK(BM_ExportQif)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportCsv(benchmark::State& state)
{
    exportBook(state, &exportCSVWithPanel, QStringLiteral("Export.csv"));
}
BENCHMARK(BM_ExportCsv)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
