/*
 * Tests the reading of QIF text below the level of the database: single values such as dates,
 * amounts and cleared marks, then the fields of whole records, then the splitting of a file into
 * records. Most tests run a table of texts with the expected result beside each. Where two routes
 * must agree, random texts from a fixed seed are sent through both. The helpers turn bytes into an
 * open buffer for the reader, and the records or views that come out into strings or vectors that
 * can be compared.
 */
#include "core/Money.h"
#include "import/QIFImporter.h"
#include "import/QIFReader.h"

#include "support/ScratchSettings.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace vesmor;
using namespace vesmor::QIFImporter;

namespace {

// The parsed fields are views of UTF-8 bytes. Copying them into a QString lets them be compared
// with literals and printed on failure.
QString str(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

// The data is set before the buffer is opened, because QBuffer ignores setData while it is open.
TextFacts factsOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return inspectText(buffer);
}

// Every record of a text as "kind|text" lines, read in pieces of `chunk` bytes.
QStringList recordsOf(const QByteArray& bytes, TextEncoding encoding, qsizetype chunk)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer, encoding, chunk);
    QStringList records;
    Record record;
    // The same Record object is handed in every round, so its lines are copied out as strings
    // before the next call.
    while (reader.next(record)) {
        QStringList lines;
        LineCursor cursor(record.text, encoding);
        QByteArrayView line;
        while (cursor.next(line))
            lines << decode(line, encoding);
        // Lines are joined by "/" with the kind in front as a number. Dates contain slashes too,
        // so the result is meant for comparing with a list written the same way and not for
        // splitting again.
        records << QString::number(int(record.kind)) + u'|' + lines.join(u'/');
    }
    return records;
}

// Holds the two halves of a transaction that are read separately: the fields of the record in the
// base, and its split lines.
struct ReadTransaction : TransactionRecord {
    std::vector<SplitRecord> splits;
};

// The record's fields and the split lines a cursor gives; the text must outlive the result.
ReadTransaction transactionOf(const QByteArray& text)
{
    // The text is gone through twice, first for the fields and the number of split lines, then by
    // the cursor for the lines themselves. The braces fill the base part and start with an empty
    // list.
    ReadTransaction transaction {readTransaction(text, TextEncoding::utf8), {}};
    SplitCursor cursor(text, TextEncoding::utf8);
    SplitRecord split;
    while (cursor.next(split))
        transaction.splits.push_back(split);
    // Compares the two passes with each other. It runs for every text given to this helper, also
    // when a test does not look at the splits.
    EXPECT_EQ(qsizetype(transaction.splits.size()), transaction.splitCount) << text.data();
    return transaction;
}

} // namespace

TEST(QIFReader, DatesReadAsMonthDayYear)
{
    // A two-digit year up to 50 falls in the 2000s and from 51 in the 1900s, so 50 gives 2050 and
    // 51 gives 1951. After an apostrophe it is always 20xx, so '99 is 2099. Spaces are dropped
    // anywhere, but a tab only at the ends. Years run from 1900 to 2200, and the day must exist:
    // 2/29 is valid in 2000 but not in 1900.
    const struct {
        const char* text;
        const char* day; // nullptr: no date
    } cases[] = {
        {"1/15/24", "2024-01-15"}, {"1/15/51", "1951-01-15"}, {"1/15/50", "2050-01-15"},
        {"1/15' 4", "2004-01-15"}, {"1/15'04", "2004-01-15"}, {"12/31'99", "2099-12-31"},
        {" 01/15/2024\t", "2024-01-15"}, {"1 / 1 5 / 2 024", "2024-01-15"}, {"+1/15/2024", "2024-01-15"},
        {"2/29/2024", "2024-02-29"}, {"2/29/2000", "2000-02-29"}, {"1/1/1900", "1900-01-01"},
        {"12/31/2200", "2200-12-31"}, {"2/29/2023", nullptr}, {"2/30/2024", nullptr}, {"2/29/1900", nullptr},
        {"4/31/2024", nullptr}, {"13/1/2024", nullptr}, {"13/45/99", nullptr}, {"0/10/2024", nullptr},
        {"1-15-2024", nullptr}, {"2024/01/15", nullptr}, {"1/15/2201", nullptr}, {"1/15/1899", nullptr},
        {"1/15", nullptr}, {"1/15/24/1", nullptr}, {"", nullptr}, {"a/b/c", nullptr},
        {"1/1\t5/2024", nullptr}, {"1/15/99999999999999999999999", nullptr},
        {"1/15/\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4", nullptr}, // Arabic-Indic digits are no digits here
    };
    for (const auto& c : cases) {
        // There is one overload for text and one for raw bytes. Both must give the same answer for
        // every case.
        const std::optional<QString> fromText = parseDate(QString::fromUtf8(c.text));
        const std::optional<QString> fromBytes = parseDate(QByteArrayView(c.text));
        const std::optional<QString> expected
            = c.day ? std::optional<QString>(QString::fromLatin1(c.day)) : std::nullopt;
        EXPECT_EQ(fromText, expected) << c.text;
        EXPECT_EQ(fromBytes, expected) << c.text;
    }
}

TEST(QIFReader, LineTargetsSplitTransferCategoryAndTag)
{
    // A value counts as a transfer only if it starts with "[" and has a closing "]". A tag must
    // then follow the bracket directly: in "[Savings]x/Tag" the rest is dropped. In other values
    // the last slash separates the tag, so "a/b/c" gives "a/b" and "c", and an unclosed
    // "[Sav/ings" is split like any category.
    const struct {
        const char* value;
        const char* category;
        const char* transfer;
        const char* tag;
    } cases[] = {
        {"[Savings]/Vacation", "", "Savings", "Vacation"},
        {"[Savings]", "", "Savings", ""},
        {"[Savings]x/Tag", "", "Savings", ""},
        {"Auto:Fuel/Business", "Auto:Fuel", "", "Business"},
        {"Auto:Fuel", "Auto:Fuel", "", ""},
        {"a/b/c", "a/b", "", "c"},
        {"[Savings", "[Savings", "", ""},
        {"[Sav/ings", "[Sav", "", "ings"},
        {"Épargne:Café/été", "Épargne:Café", "", "été"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const LineTarget target = lineTarget(c.value);
        EXPECT_EQ(str(target.category), QString::fromUtf8(c.category)) << c.value;
        EXPECT_EQ(str(target.transfer), QString::fromUtf8(c.transfer)) << c.value;
        EXPECT_EQ(str(target.tag), QString::fromUtf8(c.tag)) << c.value;
    }
}

TEST(QIFReader, AmountsReadPlainOrAsExpressions)
{
    test::ScratchSettings settings;
    // Results are in cents. Extra decimals are cut and not rounded, so 1.239 gives 123, and
    // brackets make a number negative. The product 900000000000000*1000 would be 9e19 cents, past
    // the 64-bit limit of about 9.22e18, and gives no value. The last case is that limit itself,
    // which a double could not hold exactly.
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"1,234.56", 123456},
        {"=100.00", 10000},
        {"(12.50)", -1250},
        {"20+5", 2500},
        {"-42.5", -4250},
        {".75", 75},
        {"12.", 1200},
        {"1.239", 123},
        {"$12.00", 1200},
        {"  7.00 ", 700},
        {"10/4", 250},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e400", std::nullopt},
        {"1.2.3", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"900000000000000*1000", std::nullopt},
        {"92233720368547758.07", std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseAmount(QByteArrayView(c.text), TextEncoding::utf8), c.cents) << c.text;
}

// The quick reader of common amounts must never give what the general reader would not.
TEST(QIFReader, QuickAmountsAgreeWithTheGeneralReader)
{
    test::ScratchSettings settings;
    // Digits, separators, signs and brackets, plus a letter that makes a number invalid. The 1
    // taken from the size below leaves out the closing NUL.
    const char alphabet[] = "0123456789,.-+( )=$a";
    QRandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
        QByteArray text;
        const int length = 1 + int(random.bounded(12));
        for (int j = 0; j < length; ++j)
            text += alphabet[random.bounded(int(sizeof alphabet) - 1)];
        // Also compares the failures: where one reader gives no value, the other must give none
        // either.
        EXPECT_EQ(parseAmount(text, TextEncoding::utf8), Money::parse(QString::fromLatin1(text)))
            << text.data();
    }
}

TEST(QIFReader, ClearedMarksOfOtherProgramsBecomeOurs)
{
    // Blanks around the mark are ignored and so is its case, but it must be a single character:
    // "XX" and "*c" are stored as no mark. Only "*", "X" and empty text can come out.
    const struct {
        const char* written;
        const char* stored;
    } cases[] = {
        {"*", "*"}, {"c", "*"}, {"C", "*"}, {"X", "X"}, {"R", "X"}, {"x", "X"}, {" r\t", "X"}, {"", ""},
        {"?", ""}, {"XX", ""}, {"*c", ""}, {"S", ""}, {"\xC3\x97", ""}, // U+00D7 MULTIPLICATION SIGN
    };
    for (const auto& c : cases)
        EXPECT_EQ(clearedMark(QByteArrayView(c.written)), QString::fromLatin1(c.stored)) << c.written;
}

TEST(QIFReader, TransactionFieldsAndSplitLines)
{
    {
        // Tabc cannot be read, so U12.00 becomes the amount and T99 comes too late. For the payee
        // it is the other way round: the second P line replaces the first.
        const QByteArray text = "D1/2/24\nTabc\nU12.00\nT99\nPShop\nPBetter Shop\nMmemo\nCX\n"
                                "N101\nLFood/Weekly\n$5\nEearly\nSFood\n$-3.00\nSHome\nEsoap\n"
                                "$-9.00\n";
        const ReadTransaction t = transactionOf(text);
        EXPECT_EQ(t.date, QStringLiteral("2024-01-02"));
        EXPECT_EQ(t.amount, 1200) << "the first T or U that reads counts";
        EXPECT_EQ(str(t.payee), "Better Shop");
        EXPECT_EQ(str(t.memo), "memo");
        EXPECT_EQ(str(t.cleared), "X");
        EXPECT_EQ(str(t.checkNumber), "101");
        EXPECT_EQ(str(t.target.category), "Food");
        EXPECT_EQ(str(t.target.tag), "Weekly");
        ASSERT_EQ(t.splits.size(), 2u) << "$ and E before the first S are passed over";
        EXPECT_EQ(str(t.splits[0].target.category), "Food");
        // The line "Eearly" came before any S, so its text must not turn up in the first split.
        EXPECT_EQ(str(t.splits[0].memo), "");
        EXPECT_EQ(t.splits[0].amount, -300);
        EXPECT_EQ(str(t.splits[1].target.category), "Home");
        EXPECT_EQ(str(t.splits[1].memo), "soap");
        EXPECT_EQ(t.splits[1].amount, -900);
    }
    {
        // Split lines without amounts, and a later unreadable date that removes the first.
        const QByteArray text = "D1/2/24\nT-5\nSA\nEfirst\nS[Savings]/Trip\n$oops\nSC\nD13/45/99";
        const ReadTransaction t = transactionOf(text);
        // The last D line decides, even when it cannot be read. Amounts differ here, since the
        // first readable one is kept.
        EXPECT_FALSE(t.date);
        // Without a date the record is not complete, although it has an amount.
        EXPECT_FALSE(t.complete());
        ASSERT_EQ(t.splits.size(), 3u);
        EXPECT_EQ(str(t.splits[0].memo), "first");
        // A missing amount and the unreadable "$oops" below both count as 0, and neither removes
        // the split line.
        EXPECT_EQ(t.splits[0].amount, 0);
        EXPECT_EQ(str(t.splits[1].target.transfer), "Savings");
        EXPECT_EQ(str(t.splits[1].target.tag), "Trip");
        EXPECT_EQ(t.splits[1].amount, 0);
        EXPECT_EQ(str(t.splits[2].target.category), "C");
    }
    {
        // Letters are exact: lower-case letters are other fields.
        const QByteArray text = "d1/2/24\nt5\nD1/2/24\n";
        // Only the D line is taken. The lower-case "t5" is no amount, and no T or U line follows.
        const ReadTransaction t = transactionOf(text);
        EXPECT_TRUE(t.date);
        EXPECT_FALSE(t.amount);
    }
}

// The count written into the transaction row is the number of split rows written for it.
TEST(QIFReader, SplitCountMatchesTheSplitLines)
{
    // The mix has E and $ lines that may come before any S, unreadable and empty values, and lines
    // such as "s" and "T5" that must not open a split.
    const char* const lines[] = {"SFood\n", "E\n", "Ememo\n", "$1\n", "$x\n", "T5\n", "s\n", "\n"};
    QRandomGenerator random(3);
    // Each text has 0 to 9 lines, so the empty record is among them.
    for (int i = 0; i < 5000; ++i) {
        QByteArray text;
        const int count = int(random.bounded(10));
        for (int j = 0; j < count; ++j)
            text += lines[random.bounded(int(std::size(lines)))];
        // The result is not used because the check sits inside the helper, which compares the
        // counted split lines with those the cursor gives.
        transactionOf(text);
    }
}

TEST(QIFReader, HeadersChooseTheRecordKind)
{
    // Letter case does not matter. Blanks around the type name are ignored, but a blank after
    // "!Account" makes the header unknown. Records under a header of kind none are passed over.
    const struct {
        const char* header;
        RecordKind kind;
    } cases[] = {
        {"!Account", RecordKind::account},
        {"!ACCOUNT", RecordKind::account},
        {"!Account ", RecordKind::none},
        {"!Type:Cat", RecordKind::category},
        {"!type:category", RecordKind::category},
        {"!Type:Bank", RecordKind::transaction},
        {"!Type:Bank \t", RecordKind::transaction},
        {"!TYPE: CCARD", RecordKind::transaction},
        {"!Type:Cash", RecordKind::transaction},
        {"!Type:Oth A", RecordKind::transaction},
        {"!Type:Oth L", RecordKind::transaction},
        {"!Type:Invst", RecordKind::transaction},
        {"!Type:Port", RecordKind::transaction},
        {"!Type:Memorized", RecordKind::none},
        {"!Type:Class", RecordKind::none},
        {"!Type:Security", RecordKind::none},
        {"!Option:AutoSwitch", RecordKind::none},
        {"!Type:Bänk", RecordKind::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordKindOf(QByteArrayView(c.header), TextEncoding::utf8), c.kind) << c.header;
}

TEST(QIFReader, AccountKindsFollowTypeAndName)
{
    // The name matters only for the type Bank. There "money market" comes before "savings", so
    // MONEY MARKET SAVINGS is a money market account, and a name without a known word gives cash.
    // Types must match without extra blanks: "Bank " is unknown and falls back to cash, although a
    // header "!Type:Bank " is accepted.
    const struct {
        const char* type;
        const char* name;
        AccountKind kind;
    } cases[] = {
        {"CCard", "Visa", AccountKind::creditCard},
        {"Oth A", "House", AccountKind::asset},
        {"OTH L", "Car loan", AccountKind::liability},
        {"Port", "Brokerage", AccountKind::investment},
        {"Invst", "Brokerage", AccountKind::investment},
        {"Cash", "Wallet", AccountKind::cash},
        {"Bank", "Money Market Fund", AccountKind::moneyMarket},
        {"Bank", "MONEY MARKET SAVINGS", AccountKind::moneyMarket},
        {"Bank", "Holiday Savings", AccountKind::savings},
        {"Bank", "Checking", AccountKind::checking},
        {"Bank", "ÜBERWEISUNG CHECKING", AccountKind::checking},
        {"Bank", "Girokonto", AccountKind::cash},
        {"Bank ", "Checking", AccountKind::cash},
        {"", "Checking", AccountKind::cash},
        {"Mutual", "Fund", AccountKind::cash},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accountKind(QString::fromUtf8(c.type), QString::fromUtf8(c.name)), c.kind)
            << c.type << c.name;
}

TEST(QIFReader, AccountRecordsAndTheRetirementRule)
{
    // Gives no value when the record has no usable name, which keeps that case apart from every
    // kind.
    const auto kindOf = [](const char* record) {
        const std::optional<AccountRecord> account = readAccount(QByteArrayView(record), TextEncoding::utf8);
        return account ? std::optional<AccountKind>(account->kind) : std::nullopt;
    };
    // An investment account becomes a retirement account when its name or description contains one
    // of certain words in any letter case. The four records below find them in the name, the
    // description, the middle of a word and capitals.
    EXPECT_EQ(kindOf("NRoth Account\nTInvst"), AccountKind::retirement);
    EXPECT_EQ(kindOf("NFund\nTPort\nDCompany 401(k)"), AccountKind::retirement);
    EXPECT_EQ(kindOf("NMirage Fund\nTInvst"), AccountKind::retirement) << "\"ira\" anywhere counts";
    EXPECT_EQ(kindOf("NPLAN\nTInvst\nDFOR RETIREMENT"), AccountKind::retirement);
    EXPECT_EQ(kindOf("NBrokerage\nTInvst"), AccountKind::investment);
    EXPECT_EQ(kindOf("NIRA Savings\nTBank"), AccountKind::savings) << "only investment accounts turn";
    EXPECT_EQ(kindOf("TBank\nB10"), std::nullopt);
    EXPECT_EQ(kindOf("N\nTBank"), std::nullopt);
    // The explicit length of 14 takes the text past the NUL: 8 bytes for the name line, its line
    // end and 5 bytes for the type.
    EXPECT_FALSE(readAccount(QByteArrayView("N\0hidden\nTBank", 14), TextEncoding::utf8))
        << "a name that is stored as empty is no name";

    const std::optional<AccountRecord> card
        = readAccount("NVisa\nTCCard\nDTravel card\nB-1,200.00\nL5,000.00\n", TextEncoding::utf8);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, "Visa");
    EXPECT_EQ(card->description, "Travel card");
    EXPECT_EQ(card->balance, -120000);
    // In an account record L is the credit limit, while in a transaction the same letter names the
    // category or transfer.
    EXPECT_EQ(card->creditLimit, 500000);

    // "Blots" and "Lnone" are a B and an L line with text that is no number. The account is still
    // read, and only those two fields stay empty.
    const std::optional<AccountRecord> plain = readAccount("NCash\nBlots\nLnone", TextEncoding::utf8);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->balance) << "an unreadable balance is no balance";
    EXPECT_FALSE(plain->creditLimit);
}

TEST(QIFReader, CategoryRecords)
{
    const std::optional<CategoryRecord> salary
        = readCategory("NSalary:Bonus\nDYearly\nI\nT1040\n", TextEncoding::utf8);
    ASSERT_TRUE(salary);
    EXPECT_EQ(salary->name, "Salary:Bonus");
    EXPECT_EQ(salary->description, "Yearly");
    EXPECT_TRUE(salary->isIncome);
    EXPECT_TRUE(salary->isTax);
    const std::optional<CategoryRecord> food = readCategory("N Food : Groceries \nE\n", TextEncoding::utf8);
    ASSERT_TRUE(food);
    EXPECT_EQ(food->name, " Food : Groceries ") << "taken unchanged";
    EXPECT_FALSE(food->isIncome);
    // Like an account, a category without a name is no record.
    EXPECT_FALSE(readCategory("DNo name\n", TextEncoding::utf8));
}

TEST(QIFReader, TextFactsFindEncodingAndByteOrderMark)
{
    // One mark at the start is skipped and moves the start to 3. A second one stays in the text,
    // which then no longer begins with "!". A single invalid sequence anywhere makes the whole
    // text Latin 1, including forms that only strict checking finds: overlong bytes, surrogates
    // and values above U+10FFFF.
    const struct {
        QByteArray bytes;
        bool header;
        TextEncoding encoding;
        qint64 start;
    } cases[] = {
        {"!Account\n", true, TextEncoding::utf8, 0},
        {"\xEF\xBB\xBF!Account\n", true, TextEncoding::utf8, 3},
        {"\xEF\xBB\xBF\xEF\xBB\xBF!Account\n", false, TextEncoding::utf8, 3},
        {"!Account\nNCaf\xC3\xA9\n", true, TextEncoding::utf8, 0},
        {"!Account\nN\xF0\x9F\x92\xB0\n", true, TextEncoding::utf8, 0},
        {"!Account\nNCaf\xE9\n", true, TextEncoding::latin1, 0},
        {"\xEF\xBB\xBF!Account\nNCaf\xE9\n", true, TextEncoding::latin1, 3},
        {"!Account\nN\xC3", true, TextEncoding::latin1, 0}, // cut off at the end
        {"!Account\nN\xC0\xAF", true, TextEncoding::latin1, 0}, // overlong
        {"!Account\nN\xED\xA0\x80", true, TextEncoding::latin1, 0}, // surrogate
        {"!Account\nN\xF4\x90\x80\x80", true, TextEncoding::latin1, 0}, // above U+10FFFF
        {"", false, TextEncoding::utf8, 0},
        {"\xEF\xBB\xBF", false, TextEncoding::utf8, 3},
        {"\n!Account\n", false, TextEncoding::utf8, 0},
        {" !Account\n", false, TextEncoding::utf8, 0},
        {"\xFF\xFE!\0A\0", false, TextEncoding::utf8, 0},
    };
    for (const auto& c : cases) {
        const TextFacts facts = factsOf(c.bytes);
        EXPECT_EQ(facts.beginsWithHeader, c.header) << c.bytes.toHex().data();
        EXPECT_EQ(facts.textStart, c.start) << c.bytes.toHex().data();
        // For a text without a header the encoding in the table is not compared, only the start
        // and the missing header.
        if (facts.beginsWithHeader) {
            EXPECT_EQ(facts.encoding, c.encoding) << c.bytes.toHex().data();
        }
    }
}

// Records come out the same whatever the size of the pieces the file is read in, also when a
// piece ends inside a character, a CR LF pair or a line separator.
TEST(QIFReader, RecordsDoNotDependOnHowTheFileIsCut)
{
    // The text uses CR LF, LF, vertical tab, form feed and the Unicode breaks U+0085, U+2028 and
    // U+2029 as line ends. It also has empty lines, a "^" with words after it and a section that
    // is ignored.
    const QByteArray utf8
        = "!Type:Cat\r\nNCaf\xC3\xA9\r\n^\r\n!Account\xE2\x80\xA8NSpar\xC3\xBC\xC3\x9F\xC2\x85TBank\n"
          "^\n!Type:Memorized\nPIgnored\n^\n!Type:Bank\nD1/2/24\x0BT5\x0CP\xF0\x9F\x92\xB0\n^\n"
          "D1/3/24\xE2\x80\xA9T6\n\n\n^ trailing words\nD1/4/24\nT7\n";
    // Empty lines leave no trace, the words after "^" belong to no record, and the memorized
    // record is missing.
    const QStringList expected = {
        QString::number(int(RecordKind::category)) + QString::fromUtf8("|NCafé"),
        QString::number(int(RecordKind::account)) + QString::fromUtf8("|NSparüß/TBank"),
        QString::number(int(RecordKind::transaction)) + QString::fromUtf8("|D1/2/24/T5/P💰"),
        QString::number(int(RecordKind::transaction)) + QString::fromUtf8("|D1/3/24/T6"),
        // The end of the file ends the last record.
        QString::number(int(RecordKind::transaction)) + QString::fromUtf8("|D1/4/24/T7"),
    };
    // With a size of 1 every byte is a piece of its own, so each multi-byte character and each CR
    // LF is cut. The larger sizes move the cuts through the text.
    for (qsizetype chunk = 1; chunk <= 17; ++chunk)
        EXPECT_EQ(recordsOf(utf8, TextEncoding::utf8, chunk), expected) << chunk;
    // A piece larger than the whole text, so nothing is cut at all.
    EXPECT_EQ(recordsOf(utf8, TextEncoding::utf8, 1 << 20), expected);

    // In ISO Latin 1 the byte 0x85 is the next-line character, a break of its own.
    const QByteArray latin1 = "!Account\x85NCaf\xE9\x85TBank\x85^";
    const QStringList latin1Expected
        = {QString::number(int(RecordKind::account)) + QString::fromUtf8("|NCafé/TBank")};
    // In UTF-8 the same break takes two bytes, C2 85, as in the text above. Here 0x85 alone must
    // end a line, and 0xE9 must decode to é.
    for (qsizetype chunk = 1; chunk <= 5; ++chunk)
        EXPECT_EQ(recordsOf(latin1, TextEncoding::latin1, chunk), latin1Expected) << chunk;
}
