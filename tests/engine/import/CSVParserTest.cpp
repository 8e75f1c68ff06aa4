/*
 * Feeds CSV text to the parser and compares the rows that come back with rows written out by hand.
 * The parsed rows are first copied into plain vectors of strings, so the expected values can stand
 * as literals in tables of cases. The tests share no state: each parse starts from its own text,
 * and the separator is worked out anew from that text. Together they fix which lines become rows,
 * which mark separates fields, when a quote is more than text, and what is read outside the table.
 */
#include "import/CSVParser.h"
#include "import/BankFileText.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vesmor;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Keeps the length of every row as it is, so a row that lost a trailing empty field does not
// compare equal to one that has it. The strings hold UTF-8, which lets the expected values use
// byte escapes.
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

Rows parse(const QByteArray& text)
{
    return rowsOf(CSVParser::parse(text));
}

} // namespace

TEST(CSVParser, SplitsRowsAndFields)
{
    // A line is dropped when nothing but blanks would be left of it, even inside quotes, while
    // separators or a quoted line end make it count. So ",,," gives four empty fields and a quoted
    // pair of spaces gives no row. A quote opens a quoted part only as the very first character of
    // a field: after a space, after a letter or after an earlier closing quote it stays in the
    // text.
    const struct {
        const char* what;
        QByteArray text;
        Rows rows;
    } cases[] = {
        {"empty", "", {}},
        {"only a byte-order mark", "\xEF\xBB\xBF", {}},
        {"a byte-order mark is dropped",
            "\xEF\xBB\xBF"
            "a,b\n",
            {{"a", "b"}}},
        {"no final line end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a final line end adds no row", "a\n", {{"a"}}},
        {"CR LF ends one row", "a\r\nb\r\n", {{"a"}, {"b"}}},
        {"CR alone ends a row", "a\rb\r", {{"a"}, {"b"}}},
        {"empty and blank lines give no row", "a\n\n  \t\n\xC2\xA0\nb", {{"a"}, {"b"}}},
        {"separators alone give empty fields", ",,,\n", {{"", "", "", ""}}},
        {"a trailing separator", "a,b,\n", {{"a", "b", ""}}},
        {"blanks around fields stay", " a , b \n", {{" a ", " b "}}},
        {"quotes keep separators and line ends", "\"a,b\",\"c\nd\"\n", {{"a,b", "c\nd"}}},
        {"a doubled quote is one quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        {"text after the closing quote continues the field", "\"ab\"cd,e\n", {{"abcd", "e"}}},
        {"a quote inside a field is text", "ab\"c,d\"e,f\n", {{"ab\"c", "d\"e", "f"}}},
        {"a quote after blanks is text", " \"a,b\"\n", {{" \"a", "b\""}}},
        {"a quote after a quoted part is text", "\"ab\"c\"d,e\n", {{"abc\"d", "e"}}},
        {"an empty quoted field", "\"\",x\n", {{"", "x"}}},
        {"an unclosed quote takes the rest", "a,\"b\nc,d\n", {{"a", "b\nc,d\n"}}},
        {"rows differ in length", "a,b,c\nd\n", {{"a", "b", "c"}, {"d"}}},
        {"a quoted blank line is no row either", "\"  \"\n", {}},
        {"a quoted line end is a field", "\"\n\"\n", {{"\n"}}},
        {"a lone empty quoted field at the end is nothing", "a\n\"\"", {{"a"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text), c.rows) << c.what;
}

// Semicolons or tabs must outnumber the commas to win, so a tie keeps the comma. In "a;b;c,d" two
// semicolons beat one comma, and "c,d" stays one field. The count also takes in marks inside
// quotes: the last case has three commas against two semicolons, so the comma is chosen, and
// ";e;f" then simply continues the field after its closing quote.
TEST(CSVParser, TheFirstLineChoosesTheSeparator)
{
    const struct {
        const char* what;
        QByteArray text;
        Rows rows;
    } cases[] = {
        {"more semicolons than commas", "a;b;c,d\ne,f;g\n", {{"a", "b", "c,d"}, {"e,f", "g"}}},
        {"tabs", "a\tb\tc\nd,e\tf\n", {{"a", "b", "c"}, {"d,e", "f"}}},
        {"as many tabs as commas keeps the comma", "a\tb,c\n", {{"a\tb", "c"}}},
        {"as many semicolons as commas keeps the comma", "a;b,c\n", {{"a;b", "c"}}},
        {"a single column", "amount\n1;2\n", {{"amount"}, {"1;2"}}},
        {"quotes are not looked at while counting", "\"a,b,c,d\";e;f\n", {{"a,b,c,d;e;f"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text), c.rows) << c.what;
}

// Only the quote that starts the GROCER field opens a quoted part, so the comma in it survives.
// The other quotes come after text in their fields and must be in the result unchanged.
TEST(CSVParser, AnInchMarkKeepsEveryLine)
{
    // Four lines of a card statement, the second with the quote of 12" in an unquoted field: read
    // as an opening quote it would swallow the rest of the file into one field.
    EXPECT_EQ(parse("Date,Description,Amount\n"
                    "01/02/2025,12\" PIZZA,-15.00\n"
                    "01/03/2025,\"GROCER, INC\",-40.00\n"
                    "01/04/2025,6'2\" SHELF \"XL\",-99.00\n"),
        (Rows {{"Date", "Description", "Amount"}, {"01/02/2025", "12\" PIZZA", "-15.00"},
            {"01/03/2025", "GROCER, INC", "-40.00"}, {"01/04/2025", "6'2\" SHELF \"XL\"", "-99.00"}}));
}

TEST(CSVParser, LinesAboveTheTableDoNotChooseTheSeparator)
{
    // A first line with fewer than two marks can be overruled by the lines below it, but one wide
    // line is not enough. With "amount", "1;2;3" and "4,5" just one line has two semicolons, so
    // the comma stays and "4,5" is split. In the first case two lines in a row have two semicolons
    // each, which outweighs the single comma in the account line.
    const struct {
        const char* what;
        QByteArray text;
        Rows rows;
    } cases[] = {
        {"a line with a comma above a table of semicolons",
            "Account: Smith, Jane\n\nDate;Payee;Amount\n04.12.2025;Shop;-1,50\n",
            {{"Account: Smith, Jane"}, {"Date", "Payee", "Amount"}, {"04.12.2025", "Shop", "-1,50"}}},
        {"a title without marks above a table of tabs", "Checking\nDate\tPayee\tAmount\n1/2/25\tShop\t-1\n",
            {{"Checking"}, {"Date", "Payee", "Amount"}, {"1/2/25", "Shop", "-1"}}},
        {"a key and value per line above a table of commas",
            "Account;1234\nPeriod;January\nDate,Payee,Amount\n1/2/25,Shop,-1\n",
            {{"Account;1234"}, {"Period;January"}, {"Date", "Payee", "Amount"}, {"1/2/25", "Shop", "-1"}}},
        {"one wider line alone is no table", "amount\n1;2;3\n4,5\n", {{"amount"}, {"1;2;3"}, {"4", "5"}}},
        {"a first line with two marks keeps its choice", "a;b;c\nd,e,f,g\nh,i,j,k\n",
            {{"a", "b", "c"}, {"d,e,f,g"}, {"h,i,j,k"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text), c.rows) << c.what;
}

TEST(CSVParser, WorksOnCharactersAsTheUserSeesThem)
{
    // A comma or quote carrying a combining accent is text, not a mark of the format; a tab
    // stays a separator, since nothing joins a control character.
    EXPECT_EQ(parse("a,\xCC\x81"
                    "b,c\n"),
        (Rows {{"a,\xCC\x81"
                "b",
            "c"}}));
    // The accent joins the quote, so no quoted part opens and the comma after x still separates.
    EXPECT_EQ(parse("\"\xCC\x81x,y\n"), (Rows {{"\"\xCC\x81x", "y"}}));
    EXPECT_EQ(parse("a\t\xCC\x81\tb\n"), (Rows {{"a", "\xCC\x81", "b"}}));
    // The literal is broken before the 5 because a hex escape takes in as many hex digits as
    // follow it; unbroken, the 5 would become part of the escape.
    EXPECT_EQ(parse("caf\xC3\xA9,\xE2\x82\xAC"
                    "5\n"),
        (Rows {{"café", "€5"}}));
}

TEST(CSVParser, FieldsOfARowAndBeyondIt)
{
    // Row 1 is shorter than row 0 on purpose. Reading past it gives an empty field, so callers may
    // ask for a column without checking the length first, but only fieldCount tells a missing
    // field from an empty one.
    const CsvRows rows = CSVParser::parse("a,b\nc\n");
    EXPECT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.fieldCount(0), 2);
    EXPECT_EQ(rows.field(1, 0), "c");
    EXPECT_EQ(rows.field(1, 1), "") << "a column the row does not have";
    EXPECT_EQ(rows.field(1, -1), "");
    EXPECT_EQ(rows.field(2, 0), "") << "a row the file does not have";
    EXPECT_EQ(rows.fieldCount(-1), 0);
    EXPECT_EQ(rowsOf(CsvRows::of({{"x", "y"}, {"z"}})), (Rows {{"x", "y"}, {"z"}}));
}

// Most fields are kept in a few bytes from where their row starts; fields past 64 KB into their
// row, longer than that, or with quotes taken out are kept apart, and read the same.
TEST(CSVParser, FieldsFarIntoLongRowsAndOnesWithoutTheirQuotesReadWhole)
{
    // 70000 is above the 65536 bytes of 64 KB. The field "after" starts 70003 bytes into its row:
    // two for "d,", the long field, and one more comma.
    const std::string longText(70000, 'a');
    const QByteArray longField = QByteArray::fromStdString(longText);
    const QByteArray text = "d," + longField + ",after,\"say \"\"hi\"\"\"\n" + "\"" + longField + "\"\n"
        + QByteArray(70000, ' ') + "\n" + "x,\"2\"\"\",y\n";
    CsvRows rows = CSVParser::parse(text);
    EXPECT_EQ(rowsOf(rows),
        (Rows {{"d", longText, "after", "say \"hi\""}, {longText}, {"x", "2\"", "y"}}))
        << "the line of blanks is no row";
    EXPECT_EQ(rows.fieldBytes(0, 2), "after");
    // The remaining rows move up by one, and their fields kept apart must still be found under the
    // new row numbers.
    rows.removeFirst(1);
    EXPECT_EQ(rowsOf(rows), (Rows {{longText}, {"x", "2\"", "y"}}));
}

TEST(CSVParser, JunkNeverCrashesOrHangs)
{
    // A fixed seed gives the same junk on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    // Marks of the format mixed with pieces of UTF-8 sequences, which wholly random bytes would
    // seldom bring together. The braces add no closing zero, so sizeof is the exact number of
    // choices.
    const char alphabet[]
        = {',', ';', '\t', '"', '\n', '\r', ' ', 'a', '\xCC', '\x81', '\xC3', '\xA9', '\xFF'};
    for (int round = 0; round < 300; ++round) {
        QByteArray junk(random.bounded(0, 300), Qt::Uninitialized);
        for (char& byte : junk)
            byte
                = round % 3 == 0 ? char(random.bounded(256)) : alphabet[random.bounded(int(sizeof alphabet))];
        // Junk is decoded before it is parsed. Since blank lines give no row, a row that exists
        // must have at least one field.
        const CsvRows rows = CSVParser::parse(BankFileText::decode(junk));
        for (qsizetype row = 0; row < rows.size(); ++row)
            EXPECT_GE(rows.fieldCount(row), 1);
    }
}
