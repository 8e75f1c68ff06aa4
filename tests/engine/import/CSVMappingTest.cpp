/*
 * Checks how text from a bank's CSV file becomes transactions. DatePattern reads a single date
 * against one pattern, CSVMapping::guess works out from titles and cells which column holds what,
 * and transactions() applies such a mapping row by row, returning the transactions it could read
 * and a count of the rows it skipped. Some tests send text through CSVParser, so separators and
 * quotes matter there; others build cells directly with CsvRows::of, so a cell may hold a comma
 * without quoting. The bulk of the checks are tables of cases run in a loop, with the failing case
 * named in the message. Tests share no state: each one builds its own mapping.
 */
#include "import/CSVMapping.h"
#include "import/DatePattern.h"

#include "prefs/AppSettings.h"
#include "support/ScratchSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vesmor;

namespace {

CsvRows rows(const QByteArray& text)
{
    return CSVParser::parse(text);
}

// Holds the fields of a transaction that a test compares as plain standard types. The identifier
// fitID is left out, so a comparison through reads() says nothing about it; tests that care about
// identifiers look at fitID themselves.
struct Read {
    std::string date;
    qint64 cents;
    std::string payee;
    std::string memo;
    std::string checkNo;
    bool operator==(const Read&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as Read. Without it a failed comparison would print the raw bytes of the struct
// instead of its fields.
void PrintTo(const Read& read, std::ostream* out)
{
    *out << "{" << read.date << ", " << read.cents << ", " << read.payee << ", " << read.memo << ", "
         << read.checkNo << "}";
}

std::vector<Read> reads(const CSVMapping::Reading& reading)
{
    std::vector<Read> result;
    // The order of the transactions is kept, but a skipped row leaves no gap, so an index into the
    // result is not a row number. Tests check reading.skipped beside it for that reason.
    for (const ImportedTxn& txn : reading.txns)
        result.push_back({txn.date.toStdString(), txn.cents, txn.payee.toStdString(), txn.memo.toStdString(),
            txn.checkNo.toStdString()});
    return result;
}

std::vector<qint64> amounts(const CSVMapping::Reading& reading)
{
    std::vector<qint64> cents;
    for (const ImportedTxn& txn : reading.txns)
        cents.push_back(txn.cents);
    return cents;
}

// The mapping with a date in column 0 and a signed amount in column 1.
CSVMapping dateAndAmount(const QString& format = QStringLiteral("MM/dd/yyyy"))
{
    CSVMapping mapping;
    // A default mapping takes the first row for a header. The tests that use this helper put data
    // in the first row, which would be lost without this line.
    mapping.hasHeader = false;
    mapping.dateCol = 0;
    mapping.amountCol = 1;
    mapping.dateFormat = format;
    return mapping;
}

} // namespace

// The width of the year must match: 01/15/24 fails under yyyy and 12/31/2024 under yy. Day and
// month may drop their leading zero, so 1/5/2024 reads under MM/dd/yyyy. Separators must match
// exactly, month names are three letters in any case, and days that do not exist, such as 31 Apr,
// are refused. A trailing time must be a real one: 13:12 passes, while a lone 13 or a word fails.
// An offset such as +0100 does not move the day.
TEST(DatePatternTest, ReadsThePatternsStrictly)
{
    const struct {
        const char* pattern;
        const char* text;
        const char* day; // "" when it does not read
    } cases[] = {
        {"MM/dd/yyyy", "01/15/2024", "2024-01-15"},
        {"MM/dd/yyyy", "1/5/2024", "2024-01-05"},
        {"MM/dd/yyyy", "01/15/24", ""},
        {"MM/dd/yyyy", "13/01/2024", ""},
        {"MM/dd/yyyy", "02/30/2024", ""},
        {"MM/dd/yyyy", "01/40/2024", ""},
        // A time after the date is the moment of that day.
        {"MM/dd/yyyy", "01/15/2024 10:00", "2024-01-15"},
        {"yyyy-MM-dd", "2021-02-03 13:12", "2021-02-03"},
        {"yyyy-MM-dd", "2021-02-03T13:12:05.250Z", "2021-02-03"},
        {"M/d/yyyy", "2/3/2021 1:12 PM", "2021-02-03"},
        {"yyyy-MM-dd", "2021-02-03 13:12 +0100", "2021-02-03"},
        {"yyyy-MM-dd", "2021-02-03 lunch", ""},
        {"yyyy-MM-dd", "2021-02-03 13", ""},
        {"MM/dd/yyyy", "01-15-2024", ""},
        {"M/d/yy", "2/8/15", "2015-02-08"},
        {"M/d/yy", "2/8/70", "1970-02-08"},
        {"MM/dd/yy", "12/31/44", "2044-12-31"},
        {"MM/dd/yy", "12/31/45", "1945-12-31"},
        {"MM/dd/yy", "12/31/2024", ""},
        {"yyyy-MM-dd", "2024-02-29", "2024-02-29"},
        {"yyyy-MM-dd", "2023-02-29", ""},
        {"yyyy-MM-dd", "0000-01-01", ""},
        {"dd/MM/yyyy", "24/03/2022", "2022-03-24"},
        {"d/M/yyyy", "24/3/2022", "2022-03-24"},
        {"MM-dd-yyyy", "03-24-2022", "2022-03-24"},
        {"yyyy/MM/dd", "2022/03/24", "2022-03-24"},
        {"dd.MM.yyyy", "10.10.2017", "2017-10-10"},
        {"dd.MM.yyyy", "4.12.2025", "2025-12-04"},
        {"dd.MM.yy", "04.12.25", "2025-12-04"},
        {"yyyy.MM.dd", "2025.12.04", "2025-12-04"},
        {"dd MMM yyyy", "10 Oct 2017", "2017-10-10"},
        {"dd MMM yyyy", "04 NOV 2009", "2009-11-04"},
        {"dd MMM yyyy", "04 nov 2009", "2009-11-04"},
        {"dd MMM yyyy", "04 November 2009", ""},
        {"dd MMM yyyy", "04 Nob 2009", ""},
        {"dd MMM yyyy", "31 Apr 2009", ""},
        {"dd MMM yyyy", "04 No", ""},
        {"MMM d, yyyy", "Nov 4, 2009", "2009-11-04"},
        {"MMM d, yyyy", "May 31, 2009", "2009-05-31"},
        {"MMM d, yyyy", "Nov 4 2009", ""},
        {"dd-MMM-yyyy", "4-Nov-2009", "2009-11-04"},
        {"dd-MMM-yy", "23-Jan-15", "2015-01-23"},
        {"dd-MMM-yy", "23-Jan-2015", ""},
        {"MM/dd", "01/15", ""},
        {"yyyy-MM-dd", "２０２４-01-15", ""},
        {"yyyy-MM-dd", "", ""},
    };
    for (const auto& c : cases) {
        // The year 2025 anchors two-digit years. The cases fix the edge of the window: 44 becomes
        // 2044, 19 years ahead, while 45 would be 20 years ahead and becomes 1945. Passing a fixed
        // year keeps these results the same whenever the test runs.
        const std::optional<QDate> read = DatePattern(c.pattern, 2025).read(QString::fromUtf8(c.text));
        // A refused date turns into an empty string, which no formatted date can equal, so one
        // comparison covers both outcomes.
        const std::string day = read ? read->toString("yyyy-MM-dd").toStdString() : std::string();
        EXPECT_EQ(day, c.day) << c.pattern << " " << c.text;
    }
}

// Titles are ranked by meaning and not by position: a transaction date beats a posted date, which
// beats a plain date. A debit/credit column is accepted only when its filled cells, leaving out
// repeated titles, are all such words, so one ATM among them rules it out. Lone letters C and D
// under the title Flag are not enough, and amounts that already carry a minus sign make the words
// unnecessary.
TEST(CSVMappingTest, GuessesColumnsFromTheHeader)
{
    const struct {
        const char* what;
        QByteArray text;
        // The expected values are positional: hasHeader, then the date, payee, memo, amount,
        // debit, credit and check columns, the date format, flipSign and finally debitCreditCol,
        // which may be left off to keep its default. A column of -1 means none. In the reference
        // number case, {true, 0, 1, 2, 3, -1, -1, 2} puts both memo and check on column 2. A new
        // field in the middle of CSVMapping would shift all these lists.
        CSVMapping expected;
    } cases[] = {
        {"date, description, amount", "Date,Description,Amount\n01/15/2024,Shop,-5\n",
            {true, 0, 1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false}},
        {"posted outranks date wherever it stands", "Date,Amount,Posted Date\n",
            {true, 2, -1, -1, 1, -1, -1, -1, "MM/dd/yyyy", false}},
        {"transaction date outranks both", "Posted Date,Transaction Date,Date\n",
            {true, 1, -1, -1, -1, -1, -1, -1, "MM/dd/yyyy", false}},
        {"a reference number is memo and check", "Date,Description,Reference Number,Amount\n",
            {true, 0, 1, 2, 3, -1, -1, 2, "MM/dd/yyyy", false}},
        {"amount and debit are both set", "Date,Amount,Debit,Credit\n",
            {true, 0, -1, -1, 1, 2, 3, -1, "MM/dd/yyyy", false}},
        {"withdrawal and deposit", "Date,Payee,Withdrawal,Deposit,Memo\n",
            {true, 0, 1, 4, -1, 2, 3, -1, "MM/dd/yyyy", false}},
        {"plain data is no header, its columns known by their cells", "01/15/2024,Shop,-5\n",
            {false, 0, 1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false}},
        {"a header word in a row of data is no header", "01/15/2024,Check 1043,-5\n",
            {false, 0, 1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false}},
        {"debit and credit amounts are the two sides, not one amount",
            "Date,Description,Credit Amount,Debit Amount\n",
            {true, 0, 1, -1, -1, 3, 2, -1, "MM/dd/yyyy", false, -1}},
        {"one side titled as an amount is the amount", "Date,Payment Amount,Description\n",
            {true, 0, 2, -1, 1, 1, -1, -1, "MM/dd/yyyy", false, -1}},
        {"a type column of debit and credit words", "Date,Amount,Transaction Type\n01/15/2024,5,debit\n"
                                                    "01/16/2024,7, Credit \n01/17/2024,1,\n",
            {true, 0, -1, -1, 1, -1, -1, -1, "MM/dd/yyyy", false, 2}},
        {"a debit/credit column is no money column", "Date,Amount,Debit/Credit\n01/15/2024,5,CR\n",
            {true, 0, -1, -1, 1, -1, -1, -1, "MM/dd/yyyy", false, 2}},
        {"a repeated header is no value", "Date,Amount,Type\n01/15/2024,5,DR\nDate,Amount,Type\n",
            {true, 0, -1, -1, 1, -1, -1, -1, "MM/dd/yyyy", false, 2}},
        {"a type column of other words", "Date,Type,Amount\n01/15/2024,ATM,5\n01/16/2024,debit,5\n",
            {true, 0, -1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false, -1}},
        // The words decide with or without a title that names them, beside unsigned amounts.
        {"debit words under another title", "Date,Amount,Side\n01/15/2024,5,debit\n",
            {true, 0, -1, -1, 1, -1, -1, -1, "MM/dd/yyyy", false, 2}},
        {"debit words beside signed amounts do not count twice", "Date,Amount,Side\n01/15/2024,-5,debit\n",
            {true, 0, -1, -1, 1, -1, -1, -1, "MM/dd/yyyy", false, -1}},
        {"single letters may be a cleared mark", "Date,Amount,Flag\n01/15/2024,5.00,C\n01/16/2024,7.00,D\n",
            {true, 0, -1, -1, 1, -1, -1, -1, "MM/dd/yyyy", false, -1}},
        {"no header: the words still decide", "01/15/2024,Grocer,5.00,debit\n01/16/2024,Payroll,7.00,credit\n",
            {false, 0, 1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false, 3}},
        {"a column of text is never money", "Date,Payments,Total\n01/15/2024,Visa ending in 1234: $4.22,4.22\n",
            {true, 0, 1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false, -1}},
        {"no rows", "", {}},
    };
    // Whole mappings are compared, so a case also fails when the guess fills in a column it should
    // have left at -1.
    for (const auto& c : cases)
        EXPECT_EQ(CSVMapping::guess(rows(c.text)), c.expected) << c.what;
}

// Dates that read either way ("03/01/2025") take the order of the whole column: a first number
// above 12 anywhere in it decides, else a second one, else titles in a language that writes the
// day first.
TEST(CSVMappingTest, TheWholeColumnDecidesTheOrderOfDayAndMonth)
{
    QByteArray late = "Date,Description,Amount\n";
    // Eighty rows go past the 60 samples that detectDateFormat looks at, so the deciding row added
    // below can only count if guess() searches the rest of the column. In 25/01/2025 the 25 cannot
    // be a month, which makes the day come first; in 01/25/2025 it is the second number, which
    // makes the month come first.
    for (int i = 0; i < 80; ++i)
        late += "03/01/2025,Shop,-1.00\n";
    const struct {
        const char* what;
        QByteArray text;
        const char* format;
    } cases[] = {
        {"ambiguous in English", "Date,Description,Amount\n03/01/2025,Shop,-1.00\n", "MM/dd/yyyy"},
        {"ambiguous under French titles", "Date,Libellé,Montant\n03/01/2025,Café,-1.00\n", "dd/MM/yyyy"},
        {"under German titles", "Buchungstag,Verwendungszweck,Betrag\n03/01/2025,Miete,-1.00\n", "dd/MM/yyyy"},
        {"a day past the sampled rows", late + "25/01/2025,Shop,-1.00\n", "dd/MM/yyyy"},
        {"a month-first day past them", late + "01/25/2025,Shop,-1.00\n", "MM/dd/yyyy"},
        {"French titles, but a second number above 12", "Date,Libellé,Montant\n03/13/2025,Café,-1.00\n",
            "MM/dd/yyyy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVMapping::guess(rows(c.text)).dateFormat.toStdString(), c.format) << c.what;
}

// Cells are trimmed and empty ones ignored, and no format is returned when nothing is left. The
// answer is the padded pattern even for unpadded dates: 1/5/2024 gives MM/dd/yyyy and not
// M/d/yyyy. One telling date settles the rest of the list, as 24/03/2022 does for 08/04/2022
// beside it.
TEST(CSVMappingTest, DetectsTheDatePatternOfTheDateColumn)
{
    const struct {
        QStringList texts;
        std::optional<QString> format;
    } cases[] = {
        {{"2024-01-15", " 2024-02-01 ", ""}, "yyyy-MM-dd"},
        {{"01/15/2024", "1/5/2024"}, "MM/dd/yyyy"},
        {{"24/03/2022", "08/04/2022"}, "dd/MM/yyyy"},
        {{"2/8/15", "12/30/15"}, "MM/dd/yy"},
        {{"03-24-2022"}, "MM-dd-yyyy"},
        {{"10.10.2017", "24.12.2017"}, "dd.MM.yyyy"},
        {{"10.10.17"}, "dd.MM.yy"},
        {{"2025.12.04"}, "yyyy.MM.dd"},
        {{"04 Nov 2009", "15 Dec 2009"}, "dd MMM yyyy"},
        {{"Nov 4, 2009", "Dec 15, 2009"}, "MMM d, yyyy"},
        {{"4-Nov-2009"}, "dd-MMM-yyyy"},
        {{"23-Jan-15"}, "dd-MMM-yy"},
        {{"2021-02-03 13:12", "2021-02-02 23:54"}, "yyyy-MM-dd"},
        {{"", "  "}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVMapping::detectDateFormat(c.texts), c.format) << c.texts.join('|').toStdString();

    QStringList late(60, QStringLiteral("01/15/2024"));
    // This is the 61st text, the first one beyond the limit. Under MM/dd/yyyy it would need a
    // month 31, so taking it into account could not make the chosen pattern read it.
    late.append(QStringLiteral("31/01/2024"));
    EXPECT_EQ(CSVMapping::detectDateFormat(late), QString("MM/dd/yyyy")) << "only 60 samples are looked at";
    const CsvRows file = rows("Date,Amount\n" + QByteArray("01/15/2024,1\n").repeated(60) + "31/01/2024,2\n");
    // The late row does not overturn the order here, although it would in a column of dates that
    // read either way. The 15 in the first 60 rows cannot be a month, so the samples have already
    // settled on the month first.
    const CSVMapping guessed = CSVMapping::guess(file);
    EXPECT_EQ(guessed.dateFormat, "MM/dd/yyyy");
    EXPECT_EQ(guessed.transactions(file).skipped, 1) << "the late row is skipped instead";
}

// With both separators present the last one marks the decimals: 1.234,56 is 123456 cents. A lone
// comma depends on the digits after it, so 1,234 is 1234 whole units and 100,00 is one hundred.
// Digits past the cents are cut off and not rounded, which turns 7.129 into 712 and -0.001 into 0.
// Parentheses mean a negative amount, and currency signs are dropped wherever they stand, so 1$2
// reads as 12. Simple sums are worked out with or without the equals sign.
TEST(CSVMappingTest, ReadsAmounts)
{
    test::ScratchSettings settings;
    const struct {
        const char* cell;
        // No value means that the row is skipped. An empty cell, a bare sign or symbol, a division
        // by zero and an amount too large all end that way. The limit for plain numbers is the
        // largest qint64: 92233720368547758.07 gives 9223372036854775807 cents, and one cent more
        // is refused. Calculations stop earlier: 90000000000000 reads on its own, but not when
        // multiplied by 1.
        std::optional<qint64> cents;
    } cases[] = {
        {"-12.50", -1250},
        {"$1,234.56", 123456},
        {"(5.00)", -500},
        {"€ 7", 700},
        {"=12*3", 3600},
        {"12*3", 3600},
        {"-63,89", -6389},
        {"100,00", 10000},
        {"1.234,56", 123456},
        {"(1.234,5)", -123450},
        {"1,234", 123400},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"abc", std::nullopt},
        {"11'373.94", std::nullopt},
        {"=9e13", std::nullopt},
        {"=1/0", std::nullopt},
        {"90000000000000", 9000000000000000},
        {"=90000000000000", 9000000000000000},
        {"$92,233,720,368,547,758.07", 9223372036854775807},
        {"-92233720368547758.07", -9223372036854775807},
        {"92233720368547758.08", std::nullopt},
        {"=100000000000000000", std::nullopt},
        {"=90000000000000*1", std::nullopt},
        {"89999999999999.99", 8999999999999999},
        {"$-5", -500},
        {"-$5", -500},
        {"5.", 500},
        {".5", 50},
        {"-0.001", 0},
        {"7.129", 712},
        {"1$2", 1200},
        {"-", std::nullopt},
        {"1234567890123.45", 123456789012345},
        {"12345678901234", 1234567890123400},
        {"99999999999999", 9999999999999900},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        const CSVMapping::Reading reading
            = dateAndAmount().transactions(CsvRows::of({{"01/15/2024", QString::fromUtf8(c.cell)}}));
        if (c.cents) {
            // ASSERT is needed because the next line takes element 0, which must exist. It ends
            // the whole test, so the cases after a failing one are not run.
            ASSERT_EQ(reading.txns.size(), 1) << c.cell;
            EXPECT_EQ(reading.txns[0].cents, *c.cents) << c.cell;
        } else {
            EXPECT_TRUE(reading.txns.isEmpty()) << c.cell;
            EXPECT_EQ(reading.skipped, 1) << c.cell;
        }
    }
}

TEST(CSVMappingTest, MoneyOutAndMoneyInIgnoreTheirSigns)
{
    CSVMapping mapping;
    mapping.hasHeader = false;
    mapping.dateCol = 0;
    mapping.debitCol = 1;
    mapping.creditCol = 2;
    // Debit counts as minus its absolute value and credit as plus its absolute value, and the two
    // are added. The row with 2 and 5 gives -200 + 500 = 300 cents, and a credit of -3 still gives
    // 300. A row is skipped when neither side holds a readable amount, as in the last two rows.
    const CSVMapping::Reading reading = mapping.transactions(CsvRows::of({
        {"01/15/2024", "12.50", ""},
        {"01/15/2024", "-12.50", ""},
        {"01/15/2024", "2", "5"},
        {"01/15/2024", "", "-3"},
        {"01/15/2024", "", ""},
        {"01/15/2024", "x", "y"},
    }));
    EXPECT_EQ(amounts(reading), (std::vector<qint64> {-1250, -1250, 300, 300}));
    EXPECT_EQ(reading.skipped, 2);

    // The debit column is still set to this same column, which shows which rule wins. As an
    // amount, -4 is -400 cents and flips to 400. Netted as two sides, -4 and 9 would be -400 + 900
    // = 500 and flip to -500.
    mapping.amountCol = 1;
    mapping.flipSign = true;
    const CSVMapping::Reading flipped = mapping.transactions(CsvRows::of({{"01/15/2024", "-4", "9"}}));
    ASSERT_EQ(flipped.txns.size(), 1);
    EXPECT_EQ(flipped.txns[0].cents, 400) << "the amount column wins, and the sign is reversed";
}

TEST(CSVMappingTest, ReadsDatesAsBanksWriteThem)
{
    // Three lines whose dates no pattern read before: the guess finds the pattern, every line
    // is read and none is left over.
    const struct {
        // These strings go into the CSV text as they are. The dates with a comma carry their own
        // quotes, since the parser would otherwise split them into two fields and shift the
        // columns after them.
        const char* first;
        const char* second;
        const char* third;
        const char* format;
    } cases[] = {
        {"2025.12.04", "2025.12.05", "2025.12.31", "yyyy.MM.dd"},
        {"04.12.2025", "05.12.2025", "31.12.2025", "dd.MM.yyyy"},
        {"04 Dec 2025", "05 Dec 2025", "31 Dec 2025", "dd MMM yyyy"},
        {"\"Dec 4, 2025\"", "\"Dec 5, 2025\"", "\"Dec 31, 2025\"", "MMM d, yyyy"},
        {"4-Dec-2025", "5-Dec-2025", "31-Dec-2025", "dd-MMM-yyyy"},
    };
    for (const auto& c : cases) {
        // The leading QByteArray makes each + join byte arrays; two bare string literals cannot be
        // added in C++.
        const CsvRows file = rows(QByteArray("Date,Description,Amount\n") + c.first + ",Shop,-5\n" + c.second
            + ",Rent,-500\n" + c.third + ",Pay,1000\n");
        const CSVMapping mapping = CSVMapping::guess(file);
        EXPECT_EQ(mapping.dateFormat, c.format) << c.first;
        EXPECT_TRUE(CSVMapping::dateFormats().contains(mapping.dateFormat)) << "offered in the sheet";
        const CSVMapping::Reading reading = mapping.transactions(file);
        EXPECT_EQ(reading.skipped, 0) << c.first;
        std::vector<std::string> days;
        for (const ImportedTxn& txn : reading.txns)
            days.push_back(txn.date.toStdString());
        EXPECT_EQ(days, (std::vector<std::string> {"2025-12-04", "2025-12-05", "2025-12-31"})) << c.first;
    }
}

// A header needs at least two known title words, so Date,Foo,Bar is not one. A row that holds an
// amount is data even when it contains a word such as Check. Titles in other languages count too,
// as Buchungstag and Betrag do.
TEST(CSVMappingTest, FindsTheTableBelowLinesAboutTheAccount)
{
    test::ScratchSettings settings;
    const struct {
        const char* what;
        QByteArray text;
        // Counts parsed rows above the header, not lines of the file: the first case has three
        // lines above it, but the blank one adds nothing, so the answer is 2. Zero stands both for
        // a header in the first row and for no header found, and a caller cannot tell the two
        // apart from this number.
        qsizetype preamble;
    } cases[] = {
        {"name, period and a blank line",
            "Account Name: Everyday Checking\nStatement Period: 01/01/2025 - 01/31/2025\n\n"
            "Date,Description,Amount\n01/02/2025,Shop,-5.00\n",
            2},
        {"keys and values", "Account,1234\nFrom,01/01/2025\nTo,01/31/2025\n\"Date\",\"Payee\",\"Amount\",\"Balance\"\n",
            3},
        {"a header on the first line", "Date,Description,Amount\n01/02/2025,Shop,-5.00\n", 0},
        {"a header of one field's width is no table", "Account Number: 1234\nStatement Date,01/31/2025\n", 0},
        {"a first row of data with empty fields",
            "01/02/2025,-5.00,,\n01/03/2025,-40.00,CHECK 1043 PAYMENT,Type\n", 0},
        {"a wide row with an amount is data", "Account: 1\n01/03/2025,Check payment,-40.00\n", 0},
        {"German titles", "Konto: 1234\nBuchungstag;Text;Betrag\n10.10.2017;X;-1,00\n", 1},
        {"titles without the words of a header", "Konto: 1234\nFoo;Text;Bar\n10.10.2017;X;-1,00\n", 0},
        {"one header word is not enough", "Note: x\nDate,Foo,Bar\n", 0},
        {"nothing", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVMapping::preambleRows(rows(c.text)), c.preamble) << c.what;

    QByteArray late;
    // The filler takes rows 0 to 19, so the header lands in row 20, the first position outside the
    // search.
    for (int i = 0; i < 20; ++i)
        late += "Line " + QByteArray::number(i) + "\n";
    EXPECT_EQ(CSVMapping::preambleRows(rows(late + "Date,Description,Amount\n")), 0)
        << "a header below the first 20 rows is not looked for";
}

// The word alone sets the sign and the amount gives only its size: -5 with DEBIT is -500 and -5
// with CR is 500. Words are trimmed and compared without regard to case. The single letters D and
// C work here because the mapping names the column; guess() does not choose a column on the
// strength of such letters under a title like Flag.
TEST(CSVMappingTest, SignsFromADebitCreditColumn)
{
    CSVMapping mapping = dateAndAmount();
    mapping.debitCreditCol = 2;
    const CSVMapping::Reading reading = mapping.transactions(CsvRows::of({
        {"01/15/2024", "5", "debit"},
        {"01/15/2024", "-5", "DEBIT"},
        {"01/15/2024", "5", "Dr"},
        {"01/15/2024", "5", " D "},
        {"01/15/2024", "5", "credit"},
        {"01/15/2024", "-5", "CR"},
        {"01/15/2024", "5", "c"},
        {"01/15/2024", "5", ""},
        {"01/15/2024", "5", "pending"},
        {"01/15/2024", "", "debit"},
    }));
    EXPECT_EQ(amounts(reading), (std::vector<qint64> {-500, -500, -500, -500, 500, 500, 500}));
    // The three are the row with an empty side, the one marked pending, and the last one, which
    // names its side but has no amount.
    EXPECT_EQ(reading.skipped, 3) << "a row that does not say its side is not read as a deposit";

    mapping.flipSign = true;
    // The word gives -500 first and the flip then makes it 500. Using value(0) avoids reading past
    // the end of the list if the row were skipped by mistake.
    EXPECT_EQ(mapping.transactions(CsvRows::of({{"01/15/2024", "5", "debit"}})).txns.value(0).cents, 500);
    mapping.amountCol = -1;
    // The debit/credit column stays set, so the word credit is still there to be ignored. Money
    // out of 5 is -500 and flips to 500; had the word counted, the result would be -500.
    mapping.debitCol = 1;
    EXPECT_EQ(mapping.transactions(CsvRows::of({{"01/15/2024", "5", "credit"}})).txns.value(0).cents, 500)
        << "money out and money in say the side themselves";
}

// Texts are trimmed, and a memo standing beside an empty payee becomes the payee and leaves the
// memo empty, as the check 1043 row shows. Fields that a short row lacks read as empty, so the
// last row, with only a date, is skipped for want of an amount and not treated as an error.
TEST(CSVMappingTest, ReadsRowsIntoTransactions)
{
    CSVMapping mapping;
    mapping.dateCol = 0;
    mapping.payeeCol = 1;
    mapping.memoCol = 2;
    mapping.amountCol = 3;
    mapping.checkCol = 4;
    const CsvRows file = rows("Date,Payee,Memo,Amount,Check\n"
                              "01/15/2024, Corner Shop ,card,-5,\n"
                              "13/15/2024,Bad date,,-5,\n"
                              "01/16/2024,,only memo,7,1043\n"
                              "01/16/2024\n");
    const CSVMapping::Reading reading = mapping.transactions(file);
    EXPECT_EQ(reads(reading),
        (std::vector<Read> {
            {"2024-01-15", -500, "Corner Shop", "card", ""},
            {"2024-01-16", 700, "only memo", "", "1043"},
        }));
    EXPECT_EQ(reading.skipped, 2);

    mapping.hasHeader = false;
    // The three are the header row, whose first cell is no date, the row with month 13 and the row
    // without an amount.
    EXPECT_EQ(mapping.transactions(file).skipped, 3) << "the header row is read as data";
    mapping.hasHeader = true;
    // This table has two columns while the mapping still points at column 3 for the amount and
    // column 4 for the check. With no data rows there is nothing to read and nothing to count as
    // skipped.
    EXPECT_TRUE(mapping.transactions(rows("Date,Amount\n")).txns.isEmpty());
    EXPECT_EQ(mapping.transactions(rows("Date,Amount\n")).skipped, 0);
    // The file has five rows and a default mapping takes the first for its header, which leaves
    // four.
    EXPECT_EQ(CSVMapping().transactions(file).skipped, 4) << "with no columns chosen every row is skipped";
}

// An identifier is the prefix csv- and a hash of the date, cents, payee, memo and a number that
// counts identical rows within one reading. The first such row gets 1 and the next 2, so two equal
// purchases on one day stay apart, while the same file read again gives the same identifiers.
TEST(CSVMappingTest, IdentifiersAreStableAndCountIdenticalRows)
{
    CSVMapping mapping = dateAndAmount();
    mapping.payeeCol = 2;
    mapping.memoCol = 3;
    const auto ids = [&](const QList<QStringList>& data) {
        std::vector<std::string> result;
        for (const ImportedTxn& txn : mapping.transactions(CsvRows::of(data)).txns)
            result.push_back(txn.fitID.toStdString());
        return result;
    };
    const QStringList row {"01/15/2024", "-5", "Shop", "card"};
    const std::vector<std::string> twice = ids({row, row});
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_NE(twice[0], twice[1]);
    EXPECT_EQ(ids({row}), std::vector<std::string> {twice[0]}) << "the first of identical rows, in any file";
    EXPECT_EQ(ids({row, row}), twice) << "reading again gives the same identifiers";

    // FNV-1a of "2024-01-15|-500|Shop|card|1" and "…|2", written in lower-case hexadecimal.
    EXPECT_EQ(twice[0], "csv-c865ec3923200b5b");
    EXPECT_EQ(twice[1], "csv-c865ed3923200d0e");

    // The memo moves to an empty payee after the identifier is made.
    const std::vector<std::string> moved = ids({{"01/15/2024", "-5", "", "card"}});
    // Both rows end up with the payee card and no memo, yet they hash different texts:
    // 2024-01-15|-500||card|1 and 2024-01-15|-500|card||1. Moving the memo before hashing would
    // make the two equal.
    EXPECT_NE(moved, ids({{"01/15/2024", "-5", "card", ""}}));
}

TEST(CSVMappingTest, RowsThatRepeatACellEachReadTheirOwn)
{
    // Equal cells are read once and shared between rows; each row must still read what it says.
    CSVMapping mapping = dateAndAmount();
    mapping.payeeCol = 2;
    mapping.memoCol = 3;
    mapping.checkCol = 4;
    // The rows repeat cells in ways that could mix up shared values. Shop appears as payee and as
    // memo, with plain spaces and with a no-break space around it, and Café Müller is once a memo
    // that has to move to an empty payee. The date in month 13 comes twice, so a remembered
    // failure must still count as a failure the second time.
    const CSVMapping::Reading reading = mapping.transactions(CsvRows::of({
        {"01/15/2024", "-5", "Shop", "card", ""},
        {"01/15/2024", "-6", " Shop ", "Shop", ""},
        {"13/15/2024", "-7", "Shop", "", ""},
        {"13/15/2024", "-7", "Shop", "", ""},
        {"01/15/2024", "-8", QString::fromUtf8("Café Müller"), "card", "12"},
        {"01/16/2024", "-9", "", QString::fromUtf8("Café Müller"), "12"},
        {" 01/15/2024", "1", QString::fromUtf8("Shop\u00a0"), "card", ""},
        {"01/15/2024", "-8", QString::fromUtf8("Café Müller"), "card", "12"},
    }));
    EXPECT_EQ(reads(reading),
        (std::vector<Read> {
            {"2024-01-15", -500, "Shop", "card", ""},
            {"2024-01-15", -600, "Shop", "Shop", ""},
            {"2024-01-15", -800, "Café Müller", "card", "12"},
            {"2024-01-16", -900, "Café Müller", "", "12"},
            {"2024-01-15", 100, "Shop", "card", ""},
            {"2024-01-15", -800, "Café Müller", "card", "12"},
        }));
    EXPECT_EQ(reading.skipped, 2) << "a date that cannot be read stays unreadable on the next row";
    // FNV-1a of the UTF-8 of "2024-01-15|-800|Café Müller|card|1" and "…|2".
    ASSERT_EQ(reading.txns.size(), 6);
    // The check number 12 on this row is not in the hashed text, so it does not tell two otherwise
    // equal rows apart. The hash runs over UTF-8 bytes, in which é and ü take two bytes each;
    // another encoding would give other identifiers.
    EXPECT_EQ(reading.txns[2].fitID, "csv-92b592a8ec18e7a1");
    EXPECT_EQ(reading.txns[5].fitID, "csv-92b58fa8ec18e288");
}

// The result is empty as soon as one required field is missing or has the wrong type; nothing is
// filled in or converted. A 1 does not pass for true, and 0.5 does not pass for a column.
TEST(CSVMappingTest, JsonFormNeedsEveryField)
{
    CSVMapping mapping = dateAndAmount(QStringLiteral("dd/MM/yyyy"));
    mapping.flipSign = true;
    mapping.checkCol = 7;
    EXPECT_EQ(CSVMapping::fromJson(mapping.toJson()), mapping);
    mapping.debitCreditCol = 4;
    EXPECT_EQ(CSVMapping::fromJson(mapping.toJson()), mapping);
    // Leaves out debitCreditCol and adds an unknown key. The first is the one optional field and
    // keeps its default, and the second is ignored. When debitCreditCol is present its type is
    // still checked, so the string "4" in the list below is refused.
    EXPECT_EQ(CSVMapping::fromJson(R"({"hasHeader":true,"dateCol":0,"payeeCol":1,"memoCol":-1,"amountCol":2,
        "debitCol":-1,"creditCol":-1,"checkCol":-1,"dateFormat":"MM/dd/yyyy","flipSign":false,"extra":1})"),
        (CSVMapping {true, 0, 1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false}));
    for (const QByteArray& broken : {
             QByteArray(R"({"hasHeader":true,"dateCol":0,"payeeCol":1,"memoCol":-1,"amountCol":2,
                 "debitCol":-1,"creditCol":-1,"checkCol":-1,"dateFormat":"MM/dd/yyyy"})"),
             QByteArray(R"({"hasHeader":1,"dateCol":0,"payeeCol":1,"memoCol":-1,"amountCol":2,
                 "debitCol":-1,"creditCol":-1,"checkCol":-1,"dateFormat":"MM/dd/yyyy","flipSign":false})"),
             QByteArray(R"({"hasHeader":true,"dateCol":0.5,"payeeCol":1,"memoCol":-1,"amountCol":2,
                 "debitCol":-1,"creditCol":-1,"checkCol":-1,"dateFormat":"MM/dd/yyyy","flipSign":false})"),
             QByteArray(R"({"hasHeader":true,"dateCol":0,"payeeCol":1,"memoCol":-1,"amountCol":2,
                 "debitCol":-1,"creditCol":-1,"checkCol":-1,"dateFormat":"MM/dd/yyyy","flipSign":false,
                 "debitCreditCol":"4"})"),
             QByteArray("[]"),
             QByteArray("not json"),
         })
        EXPECT_EQ(CSVMapping::fromJson(broken), std::nullopt) << broken.toStdString();
}

TEST(CSVMappingTest, OneStrayLineDoesNotLoseTheDatePattern)
{
    // The pattern that reads most of the dates is chosen; the line it cannot read is counted
    // unreadable and the others are read.
    const struct {
        const char* what;
        QByteArray text;
        const char* format;
        int read;
        // Read and skipped rows together make up all the rows under the header. In the third case
        // two dates read, while the line of bare separators and the Pending line are both counted
        // as skipped. In the tie, MM/dd/yyyy and yyyy-MM-dd read one row each, and the one offered
        // first is chosen.
        int skipped;
    } cases[] = {
        {"a total line below ISO dates",
            "Date,Description,Amount\n2024-01-02,Shop,-5.00\n2024-01-03,Rent,-500.00\n2024-01-04,Pay,1000.00\n"
            "2024-01-05,Cafe,-3.50\nTotal,,491.50\n",
            "yyyy-MM-dd", 4, 1},
        {"a repeated header at the end, two-digit years",
            "Date,Description,Amount\n6/12/15,Transfer,1000.00\n6/13/15,Transfer,-2000.00\n"
            "12/14/15,Shop,-25.00\nDate,Description,Amount\n",
            "MM/dd/yy", 3, 1},
        {"a line of empty fields and a note",
            "Date;Description;Amount\n10.10.2017;A;-1,00\n11.10.2017;B;-2,00\n;;\nPending;C;-3,00\n",
            "dd.MM.yyyy", 2, 2},
        {"a tie keeps the order of the offered patterns", "Date,Amount\n01/02/2024,1\n2024-01-02,2\n",
            "MM/dd/yyyy", 1, 1},
    };
    for (const auto& c : cases) {
        const CsvRows file = rows(c.text);
        const CSVMapping mapping = CSVMapping::guess(file);
        EXPECT_EQ(mapping.dateFormat, c.format) << c.what;
        const CSVMapping::Reading reading = mapping.transactions(file);
        EXPECT_EQ(reading.txns.size(), c.read) << c.what;
        EXPECT_EQ(reading.skipped, c.skipped) << c.what;
    }
}

// Titles match without regard to case or accents, so LIBELLE and Libellé both name the payee.
// Cells can overrule a title: Counterparty Number looks like a check number until its cells turn
// out to be IBANs, and an amount column with no value in any row gives way to the debit and credit
// columns. A balance column, like Solde, is given no role.
TEST(CSVMappingTest, GuessesTitlesInOtherWordsAndLetterCases)
{
    const struct {
        const char* what;
        QByteArray text;
        CSVMapping expected;
    } cases[] = {
        {"French, with accents", "Date;Libellé;Débit;Crédit;Solde\n31.03.2019;Frais;10.00;;11.00\n",
            {true, 0, 1, -1, -1, 2, 3, -1, "dd.MM.yyyy", false}},
        {"French, in capitals without accents", "DATE;LIBELLE;DEBIT;CREDIT\n31.03.2019;Frais;10.00;\n",
            {true, 0, 1, -1, -1, 2, 3, -1, "dd.MM.yyyy", false}},
        {"German", "Buchungstag;Auftraggeber/Empfänger;Verwendungszweck;Betrag\n10.10.2017;Shop;Rechnung;-98,76\n",
            {true, 0, 1, 2, 3, -1, -1, -1, "dd.MM.yyyy", false}},
        {"German Soll and Haben", "Datum;Empfänger;Soll;Haben\n10.10.2017;Shop;98,76;\n",
            {true, 0, 1, -1, -1, 2, 3, -1, "dd.MM.yyyy", false}},
        {"Hungarian", "Könyvelés dátuma,Partner neve,Közlemény,Összeg\n2024.01.05,Bolt,Számla,-1200\n",
            {true, 0, 1, 2, 3, -1, -1, -1, "yyyy.MM.dd", false}},
        {"the two sides win over an amount column empty in every row",
            "Transaction Date,Description,Credit Amount,Debit Amount,Transfer Amount\n"
            "05/03/2021,Fee,,100,\n05/03/2021,Pay,120,,\n",
            {true, 0, 1, -1, -1, 3, 2, -1, "MM/dd/yyyy", false}},
        {"desc names the payee", "date,class,desc,amount\n24/03/2022,Shop,Grocer,-2.83\n",
            {true, 0, 2, -1, 3, -1, -1, -1, "dd/MM/yyyy", false}},
        {"Transactions names the payee", "Date,Transactions,Amount\n01/15/2024,Grocer,-2.83\n",
            {true, 0, 1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false}},
        {"an IBAN column is no check number",
            "Date,Payee,Partner IBAN,Amount\n01/15/2024,Grocer,DE27100110000000000000,-2.83\n",
            {true, 0, 1, -1, 3, -1, -1, -1, "MM/dd/yyyy", false}},
        {"a number column of IBANs is no check number",
            "Date,Payee,Counterparty Number,Amount\n01/15/2024,Grocer,DE27100110000000000000,-2.83\n",
            {true, 0, 1, -1, 3, -1, -1, -1, "MM/dd/yyyy", false}},
        {"a check number column stays one", "Date,Payee,Check Number,Amount\n01/15/2024,Grocer,1043,-2.83\n",
            {true, 0, 1, -1, 3, -1, -1, 2, "MM/dd/yyyy", false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVMapping::guess(rows(c.text)), c.expected) << c.what;
}

// Where titles say nothing, the shape of the cells decides. A first row of plain words is a header
// above rows with dates and amounts, as with Col A, but not above rows of text alone, as with Name
// and Town. Two number columns of which each row fills just one become money out and money in, and
// a third one filled in all rows is left out as a balance.
TEST(CSVMappingTest, GuessesColumnsTheTitlesDoNotNameByTheirCells)
{
    const struct {
        const char* what;
        QByteArray text;
        // In the minus sign case column 3 holds -5.25 and column 2 holds 1500.00, so debit is 3
        // and credit is 2; the sign outweighs the usual order from left to right. In the case with
        // the short row the date stays at column 3 because its title names it, although no row
        // reaches that far.
        CSVMapping expected;
    } cases[] = {
        {"neutral titles", "Col A,Col B,Col C\n01/15/2024,Corner Grocer,-5.25\n01/16/2024,Rent,-500.00\n",
            {true, 0, 1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false}},
        {"no header, an identifier beside the amount",
            "1001,2024-01-15,Corner Grocer,-5.25\n1002,2024-01-16,Salary,1500.00\n",
            {false, 1, 2, -1, 3, -1, -1, -1, "yyyy-MM-dd", false}},
        {"two sides each row fills one of, and a balance",
            "Col A;Col B;Col C;Col D;Col E\n10.10.2017;Shop;98,76;;1.000,00\n11.10.2017;Salary;;1.500,00;2.500,00\n",
            {true, 0, 1, -1, -1, 2, 3, -1, "dd.MM.yyyy", false}},
        {"the side written with minus signs is money out",
            "A,B,C,D\n01/15/2024,Salary,1500.00,\n01/16/2024,Shop,,-5.25\n",
            {true, 0, 1, -1, -1, 3, 2, -1, "MM/dd/yyyy", false}},
        {"named columns stay, the payee is found", "Date,Info,Amount\n01/15/2024,Corner Grocer,-5.25\n",
            {true, 0, 1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false}},
        {"a titled column past every row's last field", "Payee,Amount,Note,Date\nShop,-5.25\n",
            {true, 3, 0, 2, 1, -1, -1, -1, "MM/dd/yyyy", false}},
        {"text alone has no date or amount", "Name,Town\nAnn,Oslo\n",
            {false, -1, 1, -1, -1, -1, -1, -1, "MM/dd/yyyy", false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVMapping::guess(rows(c.text)), c.expected) << c.what;
}
