#include "BenchSupport.h"
#include "book/QifBook.h"
#include "database/Database.h"
#include "import/QIFImporter.h"

#include <QFile>
#include <QMap>

#include <benchmark/benchmark.h>

using vesmor::Database;

namespace {

// The generated file for a size, written once per run of the benchmark program.
QString bookFile(int transactions)
{
    static QMap<int, QString> files;
    if (!files.contains(transactions)) {
        const QString path
            = vesmor::bench::scratchFolder() + QStringLiteral("/books-%1.qif").arg(transactions);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(vesmor::bench::qifBook(transactions));
        files.insert(transactions, path);
    }
    return files.value(transactions);
}

} // namespace

// The replacing import of a whole QIF file into a new data file: reading, decoding, parsing and
// writing every account, category, transaction and split line in one transaction.
static void BM_ImportQifIntoNewDataFile(benchmark::State& state)
{
    const int transactions = int(state.range(0));
    const QString source = bookFile(transactions);
    const QString target = vesmor::bench::scratchFolder() + QStringLiteral("/imported.vsm");
    vesmor::QIFImporter::Summary summary;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        Database db(target);
        db.migrate();
        state.ResumeTiming();

        summary = vesmor::QIFImporter::importFile(source, db);

        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
    if (summary.transactionsImported != transactions)
        state.SkipWithError("the generated file did not import completely");
    state.SetItemsProcessed(state.iterations() * transactions);
    state.counters["split_lines"] = summary.splitLinesImported;
    state.counters["file_MB"] = double(QFile(source).size()) / 1e6;
}
BENCHMARK(BM_ImportQifIntoNewDataFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same import over a data file that already holds the same books, so that emptying them is
// part of the work.
static void BM_ImportQifReplacingBooks(benchmark::State& state)
{
    const int transactions = int(state.range(0));
    const QString source = bookFile(transactions);
    const QString target = vesmor::bench::scratchFolder() + QStringLiteral("/replaced.vsm");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        Database db(target);
        db.migrate();
        vesmor::QIFImporter::importFile(source, db);
        state.ResumeTiming();

        vesmor::QIFImporter::importFile(source, db);

        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * transactions);
}
BENCHMARK(BM_ImportQifReplacingBooks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
