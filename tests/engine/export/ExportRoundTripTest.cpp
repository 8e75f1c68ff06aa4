#include "export/Export.h"

#include "database/Database.h"
#include "import/QIFImporter.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <QFile>

#include <algorithm>

using namespace vesmor;

namespace {

// Every character the QIF reader takes for a line break.
const QString lineBreaks = QStringLiteral("\n\v\f\r\u0085\u2028\u2029");

QString withSpacesForBreaks(QString text)
{
    for (QChar& c : text) {
        if (lineBreaks.contains(c))
            c = u' ';
    }
    return text;
}

// The transactions and split lines of a data file as comparable lines, in no particular order. A
// split transaction's category, tag and transfer are its lines': the row's own (another program
// may write an L line beside S lines) is neither used nor exported.
QStringList ledger(Database& db)
{
    const auto cells = [](const Database::Row& row) {
        QStringList cells;
        for (int i = 0; i < row.columnCount(); ++i)
            cells << row.text(i);
        return cells.join(u'|');
    };
    QStringList lines
        = db.query("SELECT a.name, t.date, t.check_no, t.payee, t.memo, t.amount_cents, t.cleared,\n"
                   "       iif(t.split_count = 0, t.category, ''), iif(t.split_count = 0, t.tag, ''),\n"
                   "       iif(t.split_count = 0, t.transfer_account, ''), t.split_count,\n"
                   "       (SELECT group_concat(category || '/' || tag || '/' || transfer_account || '/' || "
                   "memo || '/'\n"
                   "                            || amount_cents, ';')\n"
                   "        FROM (SELECT * FROM splits s WHERE s.txn_id = t.id ORDER BY s.id))\n"
                   "FROM transactions t JOIN accounts a ON a.id = t.account_id",
            {}, cells);
    lines << db.query("SELECT name, description, is_income, is_tax FROM categories", {}, cells);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// An RFC 4180 reader: quoted fields may hold commas, doubled quotes and line breaks.
QList<QStringList> readCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << std::exchange(field, QString());
        } else if (c == u'\n') {
            row << std::exchange(field, QString());
            rows << std::exchange(row, QStringList());
        } else {
            field += c;
        }
    }
    return rows;
}

class ExportRoundTrip : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2025, 3, 10), QTime(9, 30))};

    qint64 add(const test::LedgerRow& row) { return test::addRow(*store->db(), row); }

    // The QIF export of the open file, read back into a new data file.
    std::unique_ptr<Database> reimported()
    {
        const QString file = path("export.qif");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(qifText(*store).toUtf8());
        out.close();
        auto db = std::make_unique<Database>(path("reimported.vsm"));
        db->migrate();
        QIFImporter::importFile(file, *db);
        return db;
    }
};

} // namespace

// Texts holding any character the reader breaks lines at once made a false account and lost
// transactions when the export was read back.
TEST_F(ExportRoundTrip, QifOfTextsWithEveryKindOfLineBreakReadsBack)
{
    const qint64 checking = makeAccount("Every\u2028day");
    makeAccount("Savings");
    sql("INSERT INTO categories(name, description, is_income) VALUES ('Pay\u0085day', 'Wage\vslip', 1), "
        "('Food', '', 0)");
    qint64 day = 1;
    for (const QChar breakChar : lineBreaks) {
        const QString text = QStringLiteral("before") + breakChar + QStringLiteral("after");
        add({.account = checking,
            .date = QStringLiteral("2025-03-%1").arg(day++, 2, 10, QLatin1Char('0')),
            .cents = -100 * day,
            .payee = text,
            .memo = text + "\r\n",
            .category = "Food",
            .tag = text,
            .cleared = "*",
            .check = text});
    }
    const qint64 split = add({.account = checking,
        .date = "2025-03-20",
        .cents = -700,
        .payee = "Market",
        .memo = "\u2029",
        .splitCount = 2});
    test::addSplit(*store->db(), {.txn = split, .cents = -500, .category = "Food", .memo = "fresh\fveg"});
    test::addSplit(*store->db(), {.txn = split, .cents = -200, .memo = "to\nsave", .transfer = "Savings"});
    add({.account = checking,
        .date = "2025-03-21",
        .cents = 9000,
        .payee = "Employer",
        .category = "Pay\u0085day"});
    store->reload();

    const std::unique_ptr<Database> back = reimported();
    QStringList expected;
    for (const QString& line : ledger(*store->db()))
        expected << withSpacesForBreaks(line);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::texts(ledger(*back)), test::texts(expected));
}

// Exports other programs wrote, imported, exported and imported again: nothing changes.
TEST_F(ExportRoundTrip, RealFilesOfOtherProgramsReadBackUnchanged)
{
    for (const char* name :
        {"csv2ofx/xero.qif", "csv2ofx/mint.qif", "csv2ofx/default_w_splits.qif", "csv2ofx/ubs-ch-fr.qif"}) {
        SCOPED_TRACE(name);
        QIFImporter::importFile(test::dataPath(name), *store->db());
        store->reload();
        ASSERT_FALSE(store->accounts().isEmpty());
        const std::unique_ptr<Database> back = reimported();
        EXPECT_EQ(test::texts(ledger(*back)), test::texts(ledger(*store->db())));
        back->close();
        QFile::remove(path("reimported.vsm"));
    }
}

// Every field of the CSV reads back with an RFC 4180 reader; texts a spreadsheet would run as a
// formula come with a leading apostrophe, amounts never.
TEST_F(ExportRoundTrip, CsvReadsBackAndNeverHandsASpreadsheetAFormula)
{
    const qint64 home = makeAccount("@home");
    add({.account = home,
        .date = "2025-03-01",
        .cents = -1234,
        .payee = "=HYPERLINK(\"http://x\",\"y\")",
        .memo = "line one\nline, \"two\"",
        .category = "-Food",
        .tag = "+tag",
        .check = "\t7"});
    add({.account = home,
        .date = "2025-03-02",
        .cents = 500,
        .payee = "\rCR",
        .memo = "a-b",
        .category = "Pay"});

    const QList<QStringList> rows = readCsv(csvText(*store));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].join(u','),
        "Date,Account,Check #,Payee,Category,Tags,Transfer,Payment,Deposit,Memo,Status,Split");
    EXPECT_EQ(rows[1],
        (QStringList {"2025-03-01", "'@home", "'\t7", "'=HYPERLINK(\"http://x\",\"y\")", "'-Food", "'+tag",
            "", "12.34", "", "line one\nline, \"two\"", "", "N"}));
    EXPECT_EQ(rows[2],
        (QStringList {"2025-03-02", "'@home", "", "'\rCR", "Pay", "", "", "", "5.00", "a-b", "", "N"}));
}
