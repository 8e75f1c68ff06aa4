// Saving a protected data file of 100 MB. A save is one compact copy of the working database
// ("VACUUM INTO"), one AES-GCM pass over it and one write of the container (flushed, then renamed
// over the document); no key is derived. The parts are timed on their own as well, so that the
// save can be compared with their sum.

#include "BenchSupport.h"
#include "database/Database.h"
#include "document/Protection.h"
#include "document/SessionSnapshot.h"
#include "files/AtomicFile.h"
#include "files/DocCrypto.h"
#include "files/DocumentFiles.h"
#include "files/WorkFolders.h"
#include "store/AppStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vesmor;

namespace {

constexpr qint64 targetBytes = 100 * 1024 * 1024;

// Removes the working copy and the snapshot when the benchmarks end; a benchmark must not leave
// hundreds of megabytes in the user's temporary folders.
struct CloseAndClean {
    void operator()(AppStore* store) const
    {
        discardSessionSnapshot(*store);
        if (auto database = store->takeDatabase())
            database->close();
        WorkFolders::removeContaining(store->workPath());
        delete store;
    }
};

// One store with a protected file of about 100 MB open, made once for all benchmarks here.
AppStore& protectedStore()
{
    static std::unique_ptr<AppStore, CloseAndClean> store = [] {
        // The store remembers the file it opens; keep that out of the user's own preferences.
        const QString home = bench::scratchFolder() + "/config";
        QDir().mkpath(home);
        qputenv("XDG_CONFIG_HOME", home.toLocal8Bit());

        std::unique_ptr<AppStore, CloseAndClean> made(new AppStore);
        createProtected(*made, bench::scratchFolder() + "/Protected.vsm", QStringLiteral("bench password"));
        Database& db = *made->db();
        const qint64 account = db.run(
            "INSERT INTO accounts (name, kind) VALUES (?, ?);", {QStringLiteral("Checking"), "checking"});
        Database::Transaction transaction(db, "BEGIN IMMEDIATE;");
        Database::Statement insert
            = db.prepare("INSERT INTO transactions (account_id, date, payee, memo, amount_cents, category) "
                         "VALUES (?, ?, ?, ?, ?, ?);");
        const QString memo
            = QStringLiteral("Weekly shop at the corner grocery, paid by card; receipt kept. ").repeated(3);
        const qint64 rows = targetBytes / (memo.size() + 60);
        for (qint64 i = 0; i < rows; ++i) {
            insert.bind({account,
                QStringLiteral("2024-%1-%2")
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                QStringLiteral("Payee %1").arg(i % 5000), memo + QString::number(i), -4250 - i,
                QStringLiteral("Food:Groceries")});
            insert.step();
        }
        transaction.commit();
        made->reload();
        saveProtected(*made, true);
        return made;
    }();
    return *store;
}

QString probePath()
{
    return QFileInfo(protectedStore().workPath()).absolutePath() + "/bench-copy.sqlite";
}

void reportSize(benchmark::State& state)
{
    const qint64 size = QFileInfo(protectedStore().dataPath()).size();
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["container_MB"] = double(size) / (1024 * 1024);
}

// The whole save as the autosave, File > Save and every switch of files run it.
void BM_SaveProtected100MB(benchmark::State& state)
{
    AppStore& store = protectedStore();
    for (auto _ : state) {
        if (!saveProtected(store, true))
            state.SkipWithError("the save failed");
    }
    reportSize(state);
}
BENCHMARK(BM_SaveProtected100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// Part one: the compact copy into the work folder.
void BM_VacuumInto100MB(benchmark::State& state)
{
    AppStore& store = protectedStore();
    for (auto _ : state)
        store.db()->backup(probePath());
    QFile::remove(probePath());
    reportSize(state);
}
BENCHMARK(BM_VacuumInto100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// Part two: sealing the copy, read piece by piece as a save reads it (the container is dropped).
void BM_SealCopy100MB(benchmark::State& state)
{
    AppStore& store = protectedStore();
    store.db()->backup(probePath());
    for (auto _ : state) {
        qint64 sealed = 0;
        DocumentFiles::seal(*store.docCrypto(), probePath(), [&sealed](const char*, qsizetype size) { sealed += size; });
        benchmark::DoNotOptimize(sealed);
    }
    QFile::remove(probePath());
    reportSize(state);
}
BENCHMARK(BM_SealCopy100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// Part three: writing the container beside the document, flushing it and renaming it over it.
void BM_WriteContainer100MB(benchmark::State& state)
{
    AppStore& store = protectedStore();
    const QByteArray container = DocumentFiles::readWhole(store.dataPath());
    const QString target = bench::scratchFolder() + "/Written.vsm";
    for (auto _ : state)
        AtomicFile::write(target, container);
    QFile::remove(target);
    reportSize(state);
}
BENCHMARK(BM_WriteContainer100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
