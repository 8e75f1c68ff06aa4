/*
 * Checks that a CsvFile hands out the same rows however often they are taken. A file is parsed,
 * the rows above its table are counted and removed, and the text, that count and the remaining
 * rows go into the CsvFile together. The count must match what was removed, because a new reading
 * of the text meets those rows again. Rows made without any text must last through repeated takes
 * as well.
 */
#include "import/CsvFile.h"
#include "import/BankFileText.h"
#include "import/CSVMapping.h"

#include "support/TestFiles.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vesmor;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The result owns its strings, so it stays good after the rows it was copied from are moved away
// or destroyed.
Rows rowsOf(const CsvRows& rows)
{
    Rows result;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        std::vector<std::string> fields;
        for (const QString& field : rows.row(row))
            fields.push_back(field.toStdString());
        result.push_back(fields);
    }
    return result;
}

} // namespace

// Between readings the review keeps only a file's packed text: the rows read from it again are
// those the file was first read with, lines above the table left out as they were.
TEST(CsvFile, RowsReadAgainFromTheTextAreTheRowsFirstRead)
{
    // Each quoted field is 70000 bytes, more than the 64 KB a short span can reach, and three such
    // rows follow one another.
    QByteArray wide = "Date,Description,Amount\n";
    for (int i = 0; i < 3; ++i)
        wide += "01/0" + QByteArray::number(i + 1) + "/2024,\"" + QByteArray(70000, 'x') + "\",-1.00\n";
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"plain", "Date,Description,Amount\n01/05/2024,Bakery,-12.50\n01/06/2024,Salary,1500.00\n"},
        {"lines about the account above the table",
            "Account,1234\n\nDate;Description;Amount\n01/05/2024;Bakery;-12,50\n"},
        {"quotes taken out, separators and line ends in fields",
            "Date,Description,Amount\n01/05/2024,\"Say \"\"hi\"\", then\nleave\",-1.00\n"},
        {"fields longer than a row's short spans", wide},
        {"accents", "Datum\tOmschrijving\tBedrag\n05-01-2024\tCafé Ü\t-4,50\n"},
    };
    for (const auto& c : cases) {
        CsvRows read = CSVParser::parse(c.text);
        const qsizetype preamble = CSVMapping::preambleRows(read);
        read.removeFirst(preamble);
        const Rows first = rowsOf(read);
        // The header and the rows to compare with are copied out here, before the move below
        // leaves nothing to rely on in the parsed rows.
        const QStringList header = read.row(0);
        CsvFile file(c.text, preamble, std::move(read));
        EXPECT_EQ(file.firstRow(), header) << c.what;
        EXPECT_EQ(rowsOf(file.takeRows()), first) << c.what << ": the rows first read";
        EXPECT_EQ(rowsOf(file.takeRows()), first) << c.what << ": read again";
        EXPECT_EQ(rowsOf(file.takeRows()), first) << c.what << ": and again";
    }
}

// The same for every CSV download of the bank files we keep.
TEST(CsvFile, EveryRealBankExportReadsTheSameAgain)
{
    int files = 0;
    QDirIterator found(test::dataPath(QStringLiteral("bank")), {QStringLiteral("*.csv")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        // The decoded text is both parsed here and given to the CsvFile, so the later readings
        // start from the same bytes as the first.
        const QByteArray text = BankFileText::decode(test::readAll(path));
        CsvRows read = CSVParser::parse(text);
        const qsizetype preamble = CSVMapping::preambleRows(read);
        read.removeFirst(preamble);
        const Rows first = rowsOf(read);
        CsvFile file(text, preamble, std::move(read));
        EXPECT_EQ(rowsOf(file.takeRows()), first) << path.toStdString();
        EXPECT_EQ(rowsOf(file.takeRows()), first) << path.toStdString() << ": read again";
        ++files;
    }
    // With a missing or empty folder the loop would check nothing and still pass; this lower bound
    // makes that a failure.
    EXPECT_GE(files, 20);
}

TEST(CsvFile, RowsMadeByHandAreKept)
{
    const QList<QStringList> made {{"Date", "Payee", "Amount"}, {"01/05/2024", "Bakery", "-1.00"}};
    CsvFile file(CsvRows::of(made));
    EXPECT_EQ(file.firstRow(), made[0]);
    // There is no text to read these rows from again, so the second take shows that the first did
    // not empty the file.
    for (int take = 0; take < 2; ++take) {
        const CsvRows rows = file.takeRows();
        ASSERT_EQ(rows.size(), 2) << take;
        EXPECT_EQ(rows.row(1), made[1]) << take;
    }
    // With no rows at all, the first row is an empty list.
    EXPECT_TRUE(CsvFile(CsvRows()).firstRow().isEmpty());
}
