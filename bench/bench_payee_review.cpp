// The review of a bank statement whose every line names a payee of its own, against a book whose
// every transaction does too: what the closest-payee search costs when nothing repeats.

#include "BenchSupport.h"

#include "database/Database.h"
#include "import/BankReview.h"
#include "store/AppStore.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace vesmor;

namespace {

// A made-up word for each number, of four syllables: distinct for numbers below 20^4.
QString word(int number)
{
    static const char* const syllables[] = {"KA", "LO", "MI", "NU", "PE", "RA", "SO", "TI", "VU", "ZE", "BRA",
        "DO", "FI", "GU", "HE", "JA", "KRO", "LI", "MO", "NE"};
    QString text;
    for (int place = 0; place < 4; ++place) {
        text += QLatin1String(syllables[number % 20]);
        number /= 20;
    }
    return text;
}

// Towns that many payees share, as real ones do.
QString town(int number)
{
    return QStringLiteral("TOWN") + word(100000 + number % 40).left(4);
}

// A book of `payees` transactions, each with a payee of its own and a category.
QString bookOfDistinctPayees(int payees)
{
    const QString file = bench::scratchFolder() + QStringLiteral("/payees-%1.vsm").arg(payees);
    QFile::remove(file);
    Database db(file);
    db.migrate();
    Database::Transaction transaction(db);
    db.run("INSERT INTO accounts(name, kind) VALUES ('Checking', 'checking')");
    Database::Statement insert
        = db.prepare("INSERT INTO transactions(account_id, date, payee, amount_cents, category) VALUES (1, ?, ?, ?, ?)");
    for (int i = 0; i < payees; ++i) {
        insert.bind({QDate(2020, 1, 1).addDays(i % 1500).toString(Qt::ISODate),
            word(2 * i) + u' ' + word(2 * i + 1) + u' ' + town(i), -qint64(100 + i % 9000),
            QStringLiteral("Category %1").arg(i % 60)});
        insert.step();
    }
    transaction.commit();
    db.close();
    return file;
}

// A statement of `lines` lines, each naming a payee of its own: every third one holds the whole
// name of a recorded payee after a word of its own (a similar payee), the others share only a town.
QString statementOfDistinctPayees(int lines)
{
    QByteArray text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n<OFX>\r\n"
                      "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n"
                      "<BANKID>121000248\r\n<ACCTID>99886789\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n"
                      "<BANKTRANLIST>\r\n";
    for (int i = 0; i < lines; ++i) {
        const QString name = i % 3 == 0 ? word(2 * i) + u' ' + word(2 * i + 1) : word(300000 + i);
        const QString payee = QStringLiteral("POS DEBIT ") + word(400000 + i) + u' ' + name + u' ' + town(i)
            + QStringLiteral(" #%1").arg(i % 97);
        text += "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>"
            + QDate(2024, 1, 1).addDays(i % 360).toString(QStringLiteral("yyyyMMdd")).toLatin1()
            + "\r\n<TRNAMT>-" + QByteArray::number(1 + i % 900) + ".25\r\n<FITID>P" + QByteArray::number(i)
            + "\r\n<NAME>" + payee.toLatin1() + "\r\n</STMTTRN>\r\n";
    }
    text += "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
    const QString file = bench::scratchFolder() + QStringLiteral("/distinct-%1.ofx").arg(lines);
    QFile out(file);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(text);
    return file;
}

} // namespace

// Reading the file and building its review, the proposals of every line among it, as the review
// sheet waits for them. The argument is both the statement's lines and the book's payees.
static void BM_ReviewOfDistinctPayees(benchmark::State& state)
{
    bench::useScratchSettings();
    const int size = int(state.range(0));
    AppStore store;
    store.setDatabase(bench::openForStore(bookOfDistinctPayees(size)));
    store.reload();
    const QString statement = statementOfDistinctPayees(size);
    const BankReviewContext context = bankReviewContext(store, std::nullopt);
    qsizetype similar = 0;
    for (auto _ : state) {
        const BankReview review = readBankReview(*store.db(), statement, context);
        similar = 0;
        const ImportRows& rows = review.rows.first();
        for (qsizetype row = 0; row < rows.size(); ++row)
            similar += rows.hint(row).kind() == SuggestionHint::Kind::similar ? 1 : 0;
    }
    state.counters["lines"] = size;
    state.counters["similar"] = double(similar);
}
BENCHMARK(BM_ReviewOfDistinctPayees)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);
