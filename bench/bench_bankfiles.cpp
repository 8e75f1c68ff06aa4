#include "BenchSupport.h"
#include "database/Database.h"
#include "import/BankFileWork.h"
#include "import/BankFileReader.h"
#include "import/BankFileText.h"
#include "import/BankImportCommit.h"
#include "import/BankImportModel.h"
#include "import/BankImportStart.h"
#include "import/CSVMapping.h"
#include "import/CSVParser.h"
#include "import/OFXParser.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <functional>
#include <thread>

#include <malloc.h>
#include <sys/stat.h>

namespace {

// A statement download of about `megabytes` MB in the SGML form banks send most.
QByteArray ofxStatement(int megabytes)
{
    QByteArray text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n<OFX>\r\n"
                      "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n"
                      "<BANKID>121000248\r\n<ACCTID>99886789\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n"
                      "<BANKTRANLIST>\r\n";
    const qsizetype target = qsizetype(megabytes) * 1000 * 1000;
    for (int i = 0; text.size() < target; ++i) {
        const int day = 1 + i % 28;
        const int month = 1 + (i / 28) % 12;
        text += "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>2024"
            + QByteArray::number(month).rightJustified(2, '0')
            + QByteArray::number(day).rightJustified(2, '0') + "120000[-5:EST]\r\n<TRNAMT>-"
            + QByteArray::number(1 + i % 9000) + "." + QByteArray::number(10 + i % 90) + "\r\n<FITID>2024"
            + QByteArray::number(i) + "\r\n<NAME>POS DEBIT GROCERY MART #" + QByteArray::number(i % 400)
            + "\r\n<MEMO>Card purchase " + QByteArray::number(i % 77) + "\r\n</STMTTRN>\r\n";
    }
    text += "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
    return text;
}

// A CSV export of about `megabytes` MB laid out as many banks do, every field quoted.
QByteArray csvExport(int megabytes)
{
    QByteArray text
        = "\"Date\",\"Status\",\"Type\",\"CheckNumber\",\"Description\",\"Withdrawal\",\"Deposit\","
          "\"RunningBalance\"\r\n";
    const qsizetype target = qsizetype(megabytes) * 1000 * 1000;
    for (int i = 0; text.size() < target; ++i) {
        const QByteArray amount
            = "\"$" + QByteArray::number(1 + i % 900) + "." + QByteArray::number(10 + i % 90) + "\"";
        text += "\"" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + "/"
            + QByteArray::number(1 + i % 28).rightJustified(2, '0')
            + "/2024\",\"Posted\",\"ACH\",\"\",\"PAYPAL INST XFER " + QByteArray::number(i % 500) + "\","
            + (i % 3 ? amount + ",\"\"" : "\"\"," + amount) + ",\"$1,036.47\"\r\n";
    }
    return text;
}

QString writtenFile(const QString& name, const std::function<QByteArray()>& make)
{
    static QMap<QString, QString> files;
    if (!files.contains(name)) {
        const QString path = vesmor::bench::scratchFolder() + u'/' + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(make());
        files.insert(name, path);
    }
    return files.value(name);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `read` on the file's path once per iteration; reports the file's size and the most
// memory any iteration held above what the process held before it, the bytes read included.
// Every iteration starts as the first read of a process does: the heap's free pages are given
// back first, or a read would reuse those an earlier one left resident and look smaller.
template<class Read> void measureReading(benchmark::State& state, const QString& path, Read read)
{
    const qint64 fileBytes = QFile(path).size();
    qint64 mostAbove = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        vesmor::bench::resetPeakMemory();
        const qint64 before = vesmor::bench::memoryKiB("VmRSS") * 1024;
        state.ResumeTiming();

        read(path);

        state.PauseTiming();
        mostAbove = std::max(mostAbove, vesmor::bench::memoryKiB("VmHWM") * 1024 - before);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["file_MB"] = double(fileBytes) / 1e6;
    state.counters["peak_MB"] = double(mostAbove) / 1e6;
    state.counters["peak_per_file"] = double(mostAbove) / double(fileBytes);
}

} // namespace

// Reading an OFX download as an import does: the bytes from disk, decoding, and the statements
// with every transaction.
static void BM_ReadOfxFile(benchmark::State& state)
{
    vesmor::bench::useScratchSettings();
    const int megabytes = int(state.range(0));
    const QString path = writtenFile(
        QStringLiteral("statement-%1.ofx").arg(megabytes), [=] { return ofxStatement(megabytes); });
    qsizetype transactions = 0;
    measureReading(state, path, [&](const QString& file) {
        vesmor::BankFileReader reader(file);
        const QList<vesmor::ImportedStatement> statements = vesmor::OFXParser::read(reader);
        transactions = statements.value(0).txns.size();
    });
    state.counters["transactions"] = double(transactions);
}
BENCHMARK(BM_ReadOfxFile)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading a CSV export: the bytes from disk, decoding, and the rows with their fields.
static void BM_ReadCsvFile(benchmark::State& state)
{
    vesmor::bench::useScratchSettings();
    const int megabytes = int(state.range(0));
    const QString path
        = writtenFile(QStringLiteral("export-%1.csv").arg(megabytes), [=] { return csvExport(megabytes); });
    qsizetype rows = 0;
    measureReading(state, path, [&](const QString& file) {
        rows = vesmor::CSVParser::parse(vesmor::BankFileText::decode(readFile(file))).size();
    });
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReadCsvFile)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// Turning the rows of a CSV export into transactions under a mapping, as the review does each
// time the user changes a column.
static void BM_MapCsvRows(benchmark::State& state)
{
    vesmor::bench::useScratchSettings();
    const int megabytes = int(state.range(0));
    const QString path
        = writtenFile(QStringLiteral("export-%1.csv").arg(megabytes), [=] { return csvExport(megabytes); });
    const vesmor::CsvRows rows = vesmor::CSVParser::parse(vesmor::BankFileText::decode(readFile(path)));
    const vesmor::CSVMapping mapping = vesmor::CSVMapping::guess(rows);
    qsizetype transactions = 0;
    for (auto _ : state)
        transactions = mapping.transactions(rows).txns.size();
    state.counters["transactions"] = double(transactions);
}
BENCHMARK(BM_MapCsvRows)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

// Files a user may choose as a bank file by mistake or by malice. The folder, the pipe and the
// unreadable file are made once, the others written as their size asks.
struct HostileFile {
    const char* name;
    std::function<QByteArray()> bytes; // nothing for the ones that are no plain file
};

QByteArray randomBytes(qsizetype size)
{
    QList<quint32> words(size / 4 + 1);
    QRandomGenerator(55).fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.constData()), size);
}

// A statement with NUL bytes before its header, in its values and between its lines.
QByteArray withNuls()
{
    QByteArray text = ofxStatement(5);
    for (qsizetype at = 0; at < text.size(); at += 997)
        text[at] = '\0';
    return QByteArray(4096, '\0') + text;
}

const HostileFile hostileFiles[] = {
    {"empty.ofx", [] { return QByteArray(); }},
    {"binary.ofx", [] { return randomBytes(50 * 1000 * 1000); }},
    {"folder.ofx", nullptr},
    {"pipe.ofx", nullptr},
    {"unreadable.ofx", [] { return ofxStatement(1); }},
    {"statement-200.ofx", [] { return ofxStatement(200); }},
    {"million-rows.csv", [] { return csvExport(100); }},
    {"nul-bytes.ofx", withNuls},
};

QString hostilePath(const HostileFile& file)
{
    const QString path = vesmor::bench::scratchFolder() + u'/' + QLatin1String(file.name);
    if (QFileInfo::exists(path))
        return path;
    const QByteArray name(file.name);
    if (name == "folder.ofx")
        QDir().mkdir(path);
    else if (name == "pipe.ofx")
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    else
        writtenFile(QLatin1String(file.name), file.bytes);
    if (name == "unreadable.ofx")
        QFile::setPermissions(path, QFileDevice::Permissions());
    return path;
}

// Starts work on a bank file with `start`, as the window does, and waits for its end, turning the
// window's event loop meanwhile. Gives the longest the window's thread was kept busy at once: by
// the call that starts the work, or by one turn of its events (what the window does with the
// outcome at the end among them).
qint64 startAndWait(vesmor::AppStore& store, const std::function<void()>& start)
{
    QElapsedTimer busy;
    busy.start();
    start();
    qint64 longest = busy.elapsed();
    while (store.bankFileWork()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        busy.restart();
        QCoreApplication::processEvents();
        longest = std::max(longest, busy.elapsed());
    }
    return longest;
}

// Opens the file as the File menu does and waits for its review or its message.
qint64 openAndWait(vesmor::AppStore& store, const QString& path, std::optional<qint64> account)
{
    return startAndWait(store, [&] { vesmor::openBankFile(store, path, account); });
}

} // namespace

// Puts a new book at `book` in the store, holding one empty checking account, and returns that
// account's id.
static qint64 openBookOfOneAccount(vesmor::AppStore& store, const QString& book)
{
    QFile::remove(book);
    store.setDatabase(vesmor::bench::openForStore(book));
    const qint64 checking
        = store.db()->run("INSERT INTO accounts(name, kind) VALUES ('Checking', 'checking')");
    store.reload();
    return checking;
}

// A hostile file through the path the File menu takes, into a book of one account: the time and
// the memory until the review opens or the message says why not, and whether the book's bytes
// stayed as they were.
static void BM_OpenHostileFile(benchmark::State& state)
{
    vesmor::bench::useScratchSettings();
    const HostileFile& file = hostileFiles[state.range(0)];
    const QString path = hostilePath(file);
    state.SetLabel(file.name);
    const QString book = vesmor::bench::scratchFolder() + QStringLiteral("/hostile.vsm");
    vesmor::AppStore store;
    const qint64 checking = openBookOfOneAccount(store, book);
    const QByteArray before = readFile(book);
    qsizetype lines = 0;
    qint64 windowBusy = 0;
    measureReading(state, path, [&](const QString& chosen) {
        store.setBankImport(nullptr);
        store.setErrorMessage(std::nullopt);
        windowBusy = std::max(windowBusy, openAndWait(store, chosen, checking));
        lines = store.bankImport() ? store.bankImport()->currentRows().size() : 0;
        store.setBankImport(nullptr);
    });
    state.counters["review_lines"] = double(lines);
    state.counters["window_busy_ms"] = double(windowBusy);
    state.counters["refused"] = store.errorMessage() ? 1 : 0;
    state.counters["book_unchanged"] = readFile(book) == before ? 1 : 0;
}
BENCHMARK(BM_OpenHostileFile)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);

// Committing the review of a large file, every line a new transaction of an empty account, with
// the reload that follows, as the review's Import button does it: written beside the window, the
// window's thread turning its events meanwhile. Also gives the longest the window's thread was
// kept busy at once, and the program's peak memory.
static void BM_CommitLargeBankFile(benchmark::State& state)
{
    vesmor::bench::useScratchSettings();
    const HostileFile& file = hostileFiles[state.range(0)];
    const QString path = hostilePath(file);
    state.SetLabel(file.name);
    qint64 windowBusy = 0;
    qint64 peakKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vesmor::AppStore store;
        const qint64 checking
            = openBookOfOneAccount(store, vesmor::bench::scratchFolder() + QStringLiteral("/commit.vsm"));
        openAndWait(store, path, checking);
        const std::shared_ptr<vesmor::BankImportModel> review = store.bankImport();
        if (!review) {
            state.SkipWithError("no review");
            return;
        }
        state.counters["written"] = review->selectedCount();
        malloc_trim(0);
        vesmor::bench::resetPeakMemory();
        state.ResumeTiming();

        windowBusy = std::max(windowBusy, startAndWait(store, [&] { vesmor::performBankImport(store, *review); }));

        state.PauseTiming();
        peakKiB = std::max(peakKiB, vesmor::bench::memoryKiB("VmHWM"));
        vesmor::bench::failOnError(state, store);
        if (store.bankImport())
            state.SkipWithError("the review is still open");
        store.setDatabase(nullptr);
        state.ResumeTiming();
    }
    state.counters["window_busy_ms"] = double(windowBusy);
    state.counters["process_peak_MB"] = double(peakKiB) * 1024 / 1e6;
}
BENCHMARK(BM_CommitLargeBankFile)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1);
