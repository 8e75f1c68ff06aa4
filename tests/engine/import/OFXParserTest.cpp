/*
 * Tests the reading of OFX and QFX bank downloads into statements with transactions, in the SGML
 * form with unclosed elements and in the XML form. Most tests decode the bytes to one encoding
 * first, parse the result and compare the transactions as plain values. They pin down what happens
 * to damaged input: an unreadable line is left out and counted, a download that breaks off keeps
 * its complete lines and is marked as cut, and a text without the opening mark is refused. The
 * last test feeds the same texts to the reader in pieces and demands the result of reading them
 * whole.
 */
#include "import/OFXParser.h"
#include "import/BankFileText.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vesmor;

namespace {

// What a test compares of a transaction: everything but the id, which is new on every read.
struct Line {
    std::string fitID;
    std::string date;
    qint64 cents;
    std::string payee;
    std::string memo;
    std::string checkNo;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this function through the type of its argument and uses it in failure messages,
// which would otherwise show a Line as raw bytes.
void PrintTo(const Line& line, std::ostream* out)
{
    *out << "{" << line.fitID << ", " << line.date << ", " << line.cents << ", " << line.payee << ", "
         << line.memo << ", " << line.checkNo << "}";
}

std::vector<Line> lines(const ImportedStatement& statement)
{
    std::vector<Line> result;
    for (const ImportedTxn& txn : statement.txns)
        result.push_back({txn.fitID.toStdString(), txn.date.toStdString(), txn.cents, txn.payee.toStdString(),
            txn.memo.toStdString(), txn.checkNo.toStdString()});
    return result;
}

// The encoding is settled here, before the parser sees the text. Tests that call OFXParser::parse
// directly skip this step.
QList<ImportedStatement> parse(const QByteArray& text)
{
    return OFXParser::parse(BankFileText::decode(text));
}

// One statement with the given transaction elements.
QByteArray statement(const QByteArray& transactions)
{
    // Has no sign-on block and leaves its value elements unclosed, so a test only has to supply
    // what stands inside the transaction list.
    return "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><BANKID>121000248<ACCTID>99886789"
           "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>"
        + transactions + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";
}

// A realistic download in both forms of the format: the SGML of OFX 1 and QFX, with a Windows
// header, unclosed value elements and Windows-1252 text, and the XML of OFX 2.
const char sgmlQfx[]
    = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
      "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\n"
      "NEWFILEUID:NONE\r\n\r\n"
      "<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n"
      "</STATUS>\r\n<DTSERVER>20240302120000[-5:EST]\r\n<LANGUAGE>ENG\r\n<INTU.BID>3000\r\n"
      "</SONRS>\r\n</SIGNONMSGSRSV1>\r\n<CREDITCARDMSGSRSV1>\r\n<CCSTMTTRNRS>\r\n<TRNUID>1\r\n"
      "<CCSTMTRS>\r\n<CURDEF>USD\r\n<CCACCTFROM>\r\n<ACCTID>4111222233334444\r\n</CCACCTFROM>\r\n"
      "<BANKTRANLIST>\r\n<DTSTART>20240201\r\n<DTEND>20240301\r\n"
      "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240205120000.000[-5:EST]\r\n"
      "<TRNAMT>-42.17\r\n<FITID>2024020524692164\r\n<NAME>CAF\xc9 M\xdcLLER & S\xd6HNE\r\n"
      "<MEMO>Kaffee \x80 4,20\r\n</STMTTRN>\r\n"
      "<STMTTRN>\r\n<TRNTYPE>CREDIT\r\n<DTPOSTED>20240212\r\n<TRNAMT>500.00\r\n"
      "<FITID>2024021224692199\r\n<NAME>PAYMENT - THANK YOU\r\n</STMTTRN>\r\n"
      "<STMTTRN>\r\n<TRNTYPE>CHECK\r\n<DTPOSTED>20240229\r\n<TRNAMT>-1250.5\r\n"
      "<FITID>2024022924692200\r\n<CHECKNUM>1043\r\n<MEMO>Rent &lt;March&gt;\r\n</STMTTRN>\r\n"
      "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>-792.67\r\n<DTASOF>20240301\r\n</LEDGERBAL>\r\n"
      "</CCSTMTRS>\r\n</CCSTMTTRNRS>\r\n</CREDITCARDMSGSRSV1>\r\n</OFX>\r\n";

// Holds the same three transactions as the SGML text, written differently: the first name sits
// inside a PAYEE element, its ampersand is an entity, the euro sign is UTF-8 instead of the byte
// 0x80, and the last amount is -1250.50 instead of -1250.5.
const char xmlOfx2[]
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
      "NEWFILEUID=\"NONE\"?>\n"
      "<OFX>\n  <SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
      "<DTSERVER>20240302120000</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n"
      "  <CREDITCARDMSGSRSV1>\n    <CCSTMTTRNRS>\n      <TRNUID>1</TRNUID>\n"
      "      <CCSTMTRS>\n        <CURDEF>USD</CURDEF>\n"
      "        <CCACCTFROM><ACCTID>4111222233334444</ACCTID></CCACCTFROM>\n"
      "        <BANKTRANLIST>\n          <DTSTART>20240201</DTSTART><DTEND>20240301</DTEND>\n"
      "          <STMTTRN>\n            <TRNTYPE>DEBIT</TRNTYPE>\n"
      "            <DTPOSTED>20240205120000.000[-5:EST]</DTPOSTED>\n"
      "            <TRNAMT>-42.17</TRNAMT>\n            <FITID>2024020524692164</FITID>\n"
      "            <PAYEE><NAME>CAFÉ MÜLLER &amp; SÖHNE</NAME></PAYEE>\n"
      "            <MEMO>Kaffee € 4,20</MEMO>\n          </STMTTRN>\n"
      "          <STMTTRN><TRNTYPE>CREDIT</TRNTYPE><DTPOSTED>20240212</DTPOSTED>"
      "<TRNAMT>500.00</TRNAMT><FITID>2024021224692199</FITID><NAME>PAYMENT - THANK YOU</NAME>"
      "</STMTTRN>\n"
      "          <STMTTRN><TRNTYPE>CHECK</TRNTYPE><DTPOSTED>20240229</DTPOSTED>"
      "<TRNAMT>-1250.50</TRNAMT><FITID>2024022924692200</FITID><CHECKNUM>1043</CHECKNUM>"
      "<MEMO>Rent &lt;March&gt;</MEMO></STMTTRN>\n"
      "        </BANKTRANLIST>\n"
      "        <LEDGERBAL><BALAMT>-792.67</BALAMT><DTASOF>20240301</DTASOF></LEDGERBAL>\n"
      "      </CCSTMTRS>\n    </CCSTMTTRNRS>\n  </CREDITCARDMSGSRSV1>\n</OFX>\n";

} // namespace

TEST(OFXParser, TheSgmlAndXmlFormsOfOneDownloadReadAlike)
{
    // The third transaction has a check number but no name, so its memo serves as payee as well.
    // Its amount of -1250.5 has one decimal and means 125050 cents.
    const std::vector<Line> expected {
        {"2024020524692164", "2024-02-05", -4217, "CAFÉ MÜLLER & SÖHNE", "Kaffee € 4,20", ""},
        {"2024021224692199", "2024-02-12", 50000, "PAYMENT - THANK YOU", "", ""},
        {"2024022924692200", "2024-02-29", -125050, "Rent <March>", "Rent <March>", "1043"},
    };
    for (const QByteArray& file : {QByteArray(sgmlQfx), QByteArray(xmlOfx2)}) {
        const QList<ImportedStatement> statements = parse(file);
        ASSERT_EQ(statements.size(), 1);
        const ImportedStatement& card = statements.first();
        EXPECT_TRUE(card.isCreditCard);
        // The account block of a card has no bank id, which leaves the key below with nothing
        // before its "|".
        EXPECT_EQ(card.bankID, "");
        EXPECT_EQ(card.key(), "|4111222233334444");
        EXPECT_EQ(card.label(), "Account ending 4444");
        EXPECT_EQ(card.unreadable, 0);
        EXPECT_EQ(lines(card), expected);
    }
}

TEST(OFXParser, TextWithoutAnOfxBlockIsRefused)
{
    // The third text shows that "<OFX" with an attribute is not the mark, although a statement
    // element follows it.
    for (const QByteArray& text : {QByteArray(), QByteArray("OFXHEADER:100\nDATA:OFXSGML\n"),
             QByteArray("<OFX attr=\"1\"><STMTRS></STMTRS></OFX attr>"), QByteArray("Date,Payee,Amount\n")}) {
        try {
            OFXParser::parse(text);
            // Reached only when nothing was thrown, so a text that is accepted by mistake fails
            // the test.
            ADD_FAILURE() << text.toStdString();
        } catch (const OFXParser::ParseError& error) {
            EXPECT_EQ(error.message(), "That file doesn't contain any OFX or QFX data.");
        }
    }
    // With the mark present, a text without statements gives an empty list and no error.
    EXPECT_TRUE(OFXParser::parse("<ofx>no statements here").isEmpty()) << "the mark in any case";
}

TEST(OFXParser, TagsMatchInAnyCaseAndValuesLoseTheirLineEnds)
{
    // No value element is closed here, so a value runs until the next tag begins. Line ends before
    // that tag are not part of it: "Corner Shop\r\n" reads as "Corner Shop". The missing FITID
    // gives an empty id.
    const QList<ImportedStatement> statements = parse(statement("<stmttrn><DtPosted>20240105<trnamt>-5\n"
                                                                "<name>Corner Shop\r\n<MEMO>card 12\r\n"
                                                                "</stmttrn>"));
    ASSERT_EQ(statements.size(), 1);
    EXPECT_EQ(
        lines(statements[0]), (std::vector<Line> {{"", "2024-01-05", -500, "Corner Shop", "card 12", ""}}));
}

TEST(OFXParser, TransactionsOutsideStatementsAreLeftOutAndUnclosedStatementsKept)
{
    // A transaction outside any statement is left out; a statement replaced by a second opening,
    // or never closed, keeps its complete lines and is marked cut.
    const QList<ImportedStatement> statements
        = parse("<OFX><STMTTRN><DTPOSTED>20240101<TRNAMT>1</STMTTRN>"
                "<STMTRS><ACCTID>111<STMTTRN><DTPOSTED>20240102<TRNAMT>2</STMTTRN>"
                "<STMTRS><ACCTID>222<STMTTRN><DTPOSTED>20240103<TRNAMT>3</STMTTRN></STMTRS>"
                "<CCSTMTRS><ACCTID>333<STMTTRN><DTPOSTED>20240104<TRNAMT>4</STMTTRN>"
                "<STMTTRN><DTPOSTED>20240105<TRNAMT>5</STMTTRN></OFX>");
    ASSERT_EQ(statements.size(), 3);
    // The statement 111 is replaced when 222 opens, 222 is closed properly, and 333 is still open
    // when "</OFX>" comes.
    const struct {
        const char* acctID;
        bool cut;
        QList<qint64> cents;
    } expected[] = {{"111", true, {200}}, {"222", false, {300}}, {"333", true, {400, 500}}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(statements[i].acctID, expected[i].acctID);
        EXPECT_EQ(statements[i].cut, expected[i].cut) << expected[i].acctID;
        QList<qint64> cents;
        for (const ImportedTxn& txn : statements[i].txns)
            cents << txn.cents;
        EXPECT_EQ(cents, expected[i].cents) << expected[i].acctID;
    }
    // The second statement has not even an account number and is still returned.
    EXPECT_TRUE(parse("<OFX><STMTRS><ACCTID>1</STMTRS><CCSTMTRS></CCSTMTRS></OFX>").size() == 2)
        << "statements without transactions are returned";
}

TEST(OFXParser, ADownloadCutOffKeepsItsCompleteLinesAndSaysSo)
{
    const QByteArray first = "<STMTRS><ACCTID>111<STMTTRN><DTPOSTED>20240102<TRNAMT>2</STMTTRN></STMTRS>";
    // Ends inside its second transaction. Although day and amount are already there, the line is
    // not complete without its closing tag and is dropped.
    const QByteArray second = "<STMTRS><ACCTID>222<STMTTRN><DTPOSTED>20240103<TRNAMT>3<NAME>A</STMTTRN>"
                              "<STMTTRN><DTPOSTED>20240104<TRNAMT>4";
    // The mark falls on the last statement read when the text ends without "</OFX>". In "between
    // statements" the only statement is closed and complete, yet it is marked, because more
    // statements might have followed.
    const struct {
        const char* what;
        QByteArray text;
        QList<bool> cut; // per statement read
        QList<int> lines;
    } cases[] = {
        {"whole", "<OFX>" + first + "</OFX>", {false}, {1}},
        {"in its second statement", "<OFX>" + first + second, {false, true}, {1, 1}},
        {"in a transaction of its only statement", "<OFX>" + second, {true}, {1}},
        {"inside a tag", "<OFX>" + first + "<STMTRS><ACCTID>2<STMTTRN><DTPOS", {false, true}, {1, 0}},
        {"between statements", "<OFX>" + first, {true}, {1}},
        {"in a closing tag", "<OFX>" + first + "</OF", {true}, {1}},
    };
    for (const auto& c : cases) {
        const QList<ImportedStatement> statements = parse(c.text);
        QList<bool> cut;
        QList<int> lines;
        for (const ImportedStatement& statement : statements) {
            cut << statement.cut;
            lines << int(statement.txns.size());
            EXPECT_EQ(statement.unreadable, 0) << c.what << ": a cut line is not an unreadable one";
        }
        EXPECT_EQ(cut, c.cut) << c.what;
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// Severity decides and not the code: 2000 with WARN is no error. A refused sign-on is reported
// even if statements follow, while an error of one statement is reported only when no other
// statement could be read.
TEST(OFXParser, TheBanksOwnErrorIsReported)
{
    const QByteArray signOnError = "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>15500<SEVERITY>ERROR"
                                   "<MESSAGE>Signon invalid &amp; locked</STATUS></SONRS></SIGNONMSGSRSV1>";
    const QByteArray statementError = "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>2000<SEVERITY>ERROR"
                                      "</STATUS></STMTTRNRS></BANKMSGSRSV1>";
    const QByteArray signOnOk = "<SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS></SONRS>";
    const QByteArray lines = "<STMTRS><ACCTID>1<STMTTRN><DTPOSTED>20240102<TRNAMT>2</STMTTRN></STMTRS>";
    // The tag <MESSAGE> is optional. Without it the text ends after the code, and entities in it
    // are resolved as in a payee.
    const struct {
        const char* what;
        QByteArray body;
        const char* error; // "" when the statements are read
    } cases[] = {
        {"sign-on refused", signOnError,
            "Your bank sent an error instead of transactions (error 15500): “Signon invalid & locked”"},
        {"sign-on refused, statements sent anyway", signOnError + lines,
            "Your bank sent an error instead of transactions (error 15500): “Signon invalid & locked”"},
        {"XML", "<SONRS><STATUS><CODE>15500</CODE><SEVERITY>ERROR</SEVERITY><MESSAGE>No access</MESSAGE>"
                "</STATUS></SONRS>",
            "Your bank sent an error instead of transactions (error 15500): “No access”"},
        {"a statement refused, without a message", signOnOk + statementError,
            "Your bank sent an error instead of transactions (error 2000)."},
        {"one statement refused, another sent", signOnOk + statementError + lines, ""},
        {"a warning", "<SONRS><STATUS><CODE>2000<SEVERITY>WARN<MESSAGE>Later</STATUS></SONRS>" + lines, ""},
        {"success", signOnOk + lines, ""},
        {"a message too long for an alert",
            "<SONRS><STATUS><CODE>1<SEVERITY>ERROR<MESSAGE>" + QByteArray(5000, 'x') + "</STATUS></SONRS>",
            nullptr},
    };
    for (const auto& c : cases) {
        try {
            const QList<ImportedStatement> statements = parse("<OFX>" + c.body + "</OFX>");
            // Reached only when no error was thrown, so the case must be one with an empty
            // expected text. A null or filled one fails here.
            EXPECT_TRUE(c.error && !*c.error) << c.what;
            EXPECT_EQ(statements.size(), 1) << c.what;
        } catch (const OFXParser::BankError& error) {
            // A null expectation stands for the long message: of its 5000 characters 399 are kept
            // and an ellipsis added, 400 in all.
            const std::string expected = c.error ? std::string(c.error)
                                                 : "Your bank sent an error instead of transactions (error 1): “"
                    + std::string(399, 'x') + "…”";
            EXPECT_EQ(error.message().toStdString(), expected) << c.what;
        }
    }
}

TEST(OFXParser, CharacterReferencesAndNumberNames)
{
    // References are resolved once: "&amp;#233;" becomes "&#233;" and not "é". A reference that
    // names no character stays as written, such as 0, a value above 0x10FFFF, a surrogate like
    // 0xD800, one without digits or an unknown name. Spaces that come from references are trimmed
    // like others.
    const struct {
        const char* name;
        const char* memo;
        const char* payee;
    } cases[] = {
        {"TPAY &lt;DEFTPYMT&gt;", "", "TPAY <DEFTPYMT>"},
        {"CAF&#233; &#xE9;t&#XE9; &#x1F600;", "", "CAFé été 😀"},
        {"A &amp;#233; &#0; &#x110000; &#xD800; &#; &#x; &#1234567890123; &bogus; &", "",
            "A &#233; &#0; &#x110000; &#xD800; &#; &#x; &#1234567890123; &bogus; &"},
        {"&nbsp;SHOP&#32;", "", "SHOP"},
        // A number for a name gives way to a memo that says who was paid.
        {"000000", "COFFEE SHOP 12", "COFFEE SHOP 12"},
        {"12 345", "Rent", "Rent"},
        {"12345", "6789", "12345"},
        {"12345", "", "12345"},
        {"A1", "Rent", "A1"},
    };
    // In the number cases, digits with spaces between them such as "12 345" count as a number too.
    // The memo takes over only if it is not itself a number, so "12345" stays beside the memo
    // "6789", and a single letter as in "A1" is enough to keep the name.
    for (const auto& c : cases) {
        const QList<ImportedStatement> statements = parse(statement(QByteArray("<STMTTRN><DTPOSTED>20240105<TRNAMT>1<NAME>")
            + c.name + (*c.memo ? QByteArray("<MEMO>") + c.memo : QByteArray()) + "</STMTTRN>"));
        ASSERT_EQ(statements[0].txns.size(), 1) << c.name;
        EXPECT_EQ(statements[0].txns[0].payee.toStdString(), c.payee) << c.name;
    }
}

TEST(OFXParser, AmountsThatCannotBeReadLeaveTheirLineOut)
{
    // Halves of a cent round away from zero, so 0.005 gives 1 and -0.005 gives -1. A comma can be
    // the decimal sign, and spaces inside the number are dropped: "1 234,56" is 123456 cents. With
    // both a comma and a point the amount is refused, since "1,234.56" could otherwise be misread.
    const struct {
        const char* amount;
        // Empty when the amount is refused. The limit lies well below what qint64 can hold: "9e13"
        // would be 9000000000000000 cents, which fits and is still refused. "1e-400" is refused as
        // well and does not become 0, whereas any number of leading zeros is accepted.
        std::optional<qint64> cents;
    } cases[] = {
        {"100", 10000},
        {"0.005", 1},
        {"-0.005", -1},
        {"-12,50", -1250},
        {"- 5.00", -500},
        {"+7.5", 750},
        {"1E2", 10000},
        {".25", 25},
        {"0", 0},
        {"1,234.56", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"$120", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1e300", std::nullopt},
        {"92233720368547758.07", std::nullopt},
        {"9e13", std::nullopt},
        {"1e", std::nullopt},
        {"12.5.3", std::nullopt},
        {"1 234,56", 123456},
        {"\t-3.5 ", -350},
        {"2,5E-1", 25},
        {"1.5e+3", 150000},
        {"1e-400", std::nullopt},
        {"-12&#44;50", std::nullopt},
        {"0000000000000000000000000000000000000000000000000000000000000000000001.25", 125},
        {"0000000000000000000000000000000000000000000000000000000000000000000001.2.5", std::nullopt},
    };
    // Plain ASCII amounts are read from the file's bytes; the same amount with a space of
    // another script around it goes through the decoded text and must read alike.
    const QByteArray otherSpaces[][2] = {{"", ""}, {"\xc2\xa0", "\xe2\x80\x83"}};
    for (const auto& c : cases) {
        for (const auto& around : otherSpaces) {
            // The second pair puts a no-break space in front and an em space behind.
            const QByteArray amount = around[0] + c.amount + around[1];
            const QList<ImportedStatement> statements
                = parse(statement("<STMTTRN><DTPOSTED>20240105<TRNAMT>" + amount + "<NAME>Shop</STMTTRN>"));
            ASSERT_EQ(statements.size(), 1);
            const ImportedStatement& read = statements[0];
            if (c.cents) {
                ASSERT_EQ(read.txns.size(), 1) << amount.constData();
                EXPECT_EQ(read.txns[0].cents, *c.cents) << amount.constData();
            } else {
                EXPECT_TRUE(read.txns.isEmpty()) << amount.constData();
                // A refused line is counted, so that it does not disappear from the import without
                // a trace.
                EXPECT_EQ(read.unreadable, 1) << amount.constData();
            }
        }
    }
    const QList<ImportedStatement> noAmount
        = parse(statement("<STMTTRN><DTPOSTED>20240105<NAME>Shop</STMTTRN>"));
    EXPECT_TRUE(noAmount[0].txns.isEmpty()) << "a line without an amount is not 0.00";
    EXPECT_EQ(noAmount[0].unreadable, 1);
}

TEST(OFXParser, DaysMustBeEightDigitsOfARealDate)
{
    // Only the first eight characters after leading space make the day; time and zone behind them
    // are ignored and do not shift it. February 29 is accepted for 2024 and refused for 2023. The
    // year 0000 is no real date, and an entity in place of a digit is not resolved.
    const struct {
        const char* posted;
        const char* day; // "" when the line is left out
    } cases[] = {
        {"20240229", "2024-02-29"}, {"20240105120000.000[-5:EST]", "2024-01-05"}, {"20240105T", "2024-01-05"},
        {"2024010", ""}, {"", ""}, {"2024-01-05", ""}, {"20241305", ""}, {"20240140", ""}, {"20230229", ""},
        {" 20240105\t", "2024-01-05"}, {"\u00a020240105", "2024-01-05"}, {"\u00a02024010", ""},
        {"&#50;0240105", ""}, {"00000101", ""}, {"２０２４０１０５", ""}, // digits of another script
    };
    for (const auto& c : cases) {
        const QList<ImportedStatement> statements
            = parse(statement(QByteArray("<STMTTRN><DTPOSTED>") + c.posted + "<TRNAMT>1</STMTTRN>"));
        const std::string day = c.day;
        if (day.empty()) {
            EXPECT_TRUE(statements[0].txns.isEmpty()) << c.posted;
            EXPECT_EQ(statements[0].unreadable, 1) << c.posted;
        } else {
            ASSERT_EQ(statements[0].txns.size(), 1) << c.posted;
            EXPECT_EQ(statements[0].txns[0].date.toStdString(), day) << c.posted;
        }
    }
}

TEST(OFXParser, TheStatementKeepsItsOwnAccountWhenATransactionNamesAnother)
{
    // BANKACCTTO uses the same tags BANKID, ACCTID and ACCTTYPE for the other side of a transfer.
    // If they overwrote the statement's own, its key would become "999|55551111" and the lines
    // would be taken for those of another account.
    const QList<ImportedStatement> statements
        = parse(statement("<STMTTRN><TRNTYPE>XFER<DTPOSTED>20240105<TRNAMT>-100<NAME>To savings"
                          "<BANKACCTTO><BANKID>999<ACCTID>55551111<ACCTTYPE>SAVINGS</BANKACCTTO></STMTTRN>"));
    ASSERT_EQ(statements.size(), 1);
    EXPECT_EQ(statements[0].key(), "121000248|99886789");
    EXPECT_EQ(statements[0].acctType, "CHECKING");
    EXPECT_EQ(statements[0].txns.size(), 1);
}

TEST(OFXParser, PayeesAndEntities)
{
    // An entity is resolved in a single pass: "&amp;lt;" gives "&lt;", which is not resolved again
    // to "<". The unknown "&copy;" and the lone ampersand stay as they are.
    const QList<ImportedStatement> statements
        = parse(statement("<STMTTRN><DTPOSTED>20240105<TRNAMT>1<MEMO>only a memo</STMTTRN>"
                          "<STMTTRN><DTPOSTED>20240105<TRNAMT>1<NAME>A &amp;lt; B &quot;C&quot; &apos;D&#39; "
                          "&copy; &amp; E</STMTTRN>"
                          "<STMTTRN><DTPOSTED>20240105<TRNAMT>1<NAME></STMTTRN>"));
    const std::vector<Line> read = lines(statements[0]);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].payee, "only a memo");
    EXPECT_EQ(read[0].memo, "only a memo");
    EXPECT_EQ(read[1].payee, "A &lt; B \"C\" 'D' &copy; & E");
    // With neither a name nor a memo the payee is empty, but the line is still kept.
    EXPECT_EQ(read[2].payee, "");
}

TEST(OFXParser, TextInCdataSectionsIsKeptAsWritten)
{
    // Inside a section "&" and "<" are plain text, so "<Chips>" opens no element. Sections and the
    // text between them join into one value. In the second transaction the section is empty, which
    // counts as no name, and the memo steps in.
    const QList<ImportedStatement> statements = parse(statement(
        "<STMTTRN><DTPOSTED>20240105<TRNAMT>-5<FITID>1\n"
        "<NAME><![CDATA[EFTPOS WDL HANDYWAY ALDI STORE]]></NAME>\n"
        "<MEMO><![CDATA[Fish & <Chips>]]> and <![CDATA[more]]></MEMO></STMTTRN>"
        "<STMTTRN><DTPOSTED>20240106<TRNAMT>-6<FITID>2<NAME><![CDATA[]]></NAME><MEMO>&amp;lt;</MEMO></STMTTRN>"));
    ASSERT_EQ(statements.size(), 1);
    EXPECT_EQ(lines(statements[0]),
        (std::vector<Line> {{"1", "2024-01-05", -500, "EFTPOS WDL HANDYWAY ALDI STORE", "Fish & <Chips> and more", ""},
            {"2", "2024-01-06", -600, "&lt;", "&lt;", ""}}));
    // A file that ends inside a section keeps the section's text.
    const QList<ImportedStatement> cut = parse(
        "<OFX><STMTRS><STMTTRN><DTPOSTED>20240105<TRNAMT>-5<NAME>A</STMTTRN><STMTTRN><DTPOSTED>20240106"
        "<TRNAMT>-6<NAME><![CDATA[ALDI </STMTTRN>");
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut[0].cut);
    // The "</STMTTRN>" at the end lies inside the open section and is text, so it closes nothing.
    // The second transaction stays incomplete and only the first is returned.
    EXPECT_EQ(lines(cut[0]).size(), 1u);
}

TEST(OFXParser, LinesThatRepeatATextEachReadTheirOwn)
{
    // Equal payees, memos and days are shared between lines; each line must still read what it
    // says, whatever the white space or entities around its texts.
    const QList<ImportedStatement> statements = parse(
        statement("<STMTTRN><DTPOSTED>20240105<TRNAMT>1<NAME>Shop<MEMO>card</STMTTRN>"
                  "<STMTTRN><DTPOSTED>20240106<TRNAMT>2<NAME>  Shop\r\n<MEMO>Shop</STMTTRN>"
                  "<STMTTRN><DTPOSTED>20240105<TRNAMT>3<NAME>Shop\xc2\xa0<MEMO>card<CHECKNUM>card</STMTTRN>"
                  "<STMTTRN><DTPOSTED>20240105<TRNAMT>4<NAME>A &amp; B<MEMO>A &amp; B</STMTTRN>"
                  "<STMTTRN><DTPOSTED>20240106<TRNAMT>5<NAME>A &amp; B<MEMO>A & B</STMTTRN>"
                  "<STMTTRN><DTPOSTED>20240105<TRNAMT>6<MEMO>card</STMTTRN>"));
    ASSERT_EQ(statements.size(), 1);
    // The fourth and fifth lines write the ampersand in different ways and still read alike. The
    // third uses "card" as memo and as check number, and the sixth has only a memo, which also
    // becomes its payee.
    EXPECT_EQ(lines(statements[0]),
        (std::vector<Line> {
            {"", "2024-01-05", 100, "Shop", "card", ""},
            {"", "2024-01-06", 200, "Shop", "Shop", ""},
            {"", "2024-01-05", 300, "Shop", "card", "card"},
            {"", "2024-01-05", 400, "A & B", "A & B", ""},
            {"", "2024-01-06", 500, "A & B", "A & B", ""},
            {"", "2024-01-05", 600, "card", "card", ""},
        }));
}

TEST(ImportedStatementTest, KeysAndLabels)
{
    // Without an account number the key is empty even if the bank id is known, as the bank alone
    // does not identify an account. The label shows the last four characters, or all of a shorter
    // number. In "12😀😀" an emoji counts as one character, although QString stores it as two units;
    // counting units would leave only the emojis.
    const struct {
        const char* bankID;
        const char* acctID;
        const char* key;
        const char* label;
    } cases[] = {
        {"121000248", "99886789", "121000248|99886789", "Account ending 6789"},
        {"", "4444", "|4444", "Account ending 4444"},
        {"121000248", "", "", "Account"},
        {"1", "789", "1|789", "Account ending 789"},
        {"", "12😀😀", "|12😀😀", "Account ending 12😀😀"},
    };
    for (const auto& c : cases) {
        ImportedStatement statement;
        statement.bankID = QString::fromUtf8(c.bankID);
        statement.acctID = QString::fromUtf8(c.acctID);
        EXPECT_EQ(statement.key(), QString::fromUtf8(c.key));
        EXPECT_EQ(statement.label(), QString::fromUtf8(c.label));
    }
}

TEST(OFXParser, TextInEveryEncodingAndLineEndReadsTheSame)
{
    const QByteArray unix = QByteArray(sgmlQfx).replace("\r\n", "\n");
    // fromLatin1 turns the byte 0x80 into U+0080, while Windows-1252 has the euro sign there, so
    // that one is replaced by hand. The accented letters used have the same codes in both.
    const QByteArray utf8 = QString::fromLatin1(sgmlQfx).replace(QChar(0x80), QChar(0x20AC)).toUtf8();
    const QString text = QString::fromUtf8(utf8);
    // Both start with the byte order mark, FF FE for the low byte first and FE FF for the high
    // byte first.
    QByteArray utf16le("\xFF\xFE");
    QByteArray utf16be("\xFE\xFF");
    for (const QChar c : text) {
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    const std::vector<Line> expected = lines(parse(sgmlQfx).first());
    // The header inside these texts still says CHARSET:1252, also in the UTF-8 and UTF-16 files,
    // so the decoder has to recognise the real encoding from the bytes and not from the header.
    for (const QByteArray& file : {unix, QByteArray(sgmlQfx).replace("\r\n", "\r"), utf8,
             QByteArray("\xEF\xBB\xBF") + utf8, utf16le, utf16be}) {
        const QList<ImportedStatement> statements = parse(file);
        ASSERT_EQ(statements.size(), 1);
        EXPECT_EQ(lines(statements.first()), expected);
    }
}

TEST(OFXParser, JunkNeverCrashesOrHangs)
{
    // The fixed seed gives the same junk on each run, so a failure can be repeated.
    QRandomGenerator random(20240105);
    for (int round = 0; round < 200; ++round) {
        // The array starts without defined contents, and the loop below fills each byte before it
        // is read.
        QByteArray junk(random.bounded(1, 4000), Qt::Uninitialized);
        for (char& byte : junk)
            byte = char(random.bounded(256));
        // Junk with the mark and the tags the reader acts on mixed in reaches every branch.
        if (round % 2 == 0) {
            // The places are random, so one tag may land in the middle of another. The added 1
            // allows a place behind the last byte.
            for (const char* tag : {"<OFX>", "<STMTRS>", "<STMTTRN>", "<DTPOSTED>20240101", "<TRNAMT>1",
                     "</STMTTRN>", "</STMTRS>", "<ACCTID>"})
                junk.insert(random.bounded(junk.size() + 1), tag);
            junk.prepend("<OFX>");
        }
        try {
            for (const ImportedStatement& read : parse(junk)) {
                // Whatever transaction is made out of junk must still have a full day in the form
                // yyyy-MM-dd, which is 10 characters.
                for (const ImportedTxn& txn : read.txns)
                    EXPECT_EQ(txn.date.size(), 10);
            }
        } catch (const OFXParser::ParseError&) {
            // Even rounds start with the "<OFX>" mark and so may not be refused. Only pure junk
            // may lack it.
            EXPECT_NE(round % 2, 0);
        }
    }
}

namespace {

// Everything a statement holds but the ids of its transactions, which are new on every read.
std::string described(const QList<ImportedStatement>& statements)
{
    std::string text;
    for (const ImportedStatement& s : statements) {
        // The cut mark and the count of unreadable lines are part of the text, so two readings
        // also differ if only one of these does.
        text += (s.bankID + u'|' + s.acctID + u'|' + s.acctType).toStdString()
            + (s.isCreditCard ? " card" : "") + (s.cut ? " cut" : "") + " unreadable "
            + std::to_string(s.unreadable) + "\n";
        for (const Line& line : lines(s))
            text += line.fitID + " " + line.date + " " + std::to_string(line.cents) + " " + line.payee + " "
                + line.memo + " " + line.checkNo + "\n";
    }
    return text;
}

// The cuts are ascending positions in the text. A cut at 0 or at the end gives an empty piece,
// which the reader has to accept as well.
std::string readInPieces(QByteArrayView text, const std::vector<qsizetype>& cuts)
{
    OFXParser::StatementReader reader;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        reader.add(text.sliced(from, cut - from));
        from = cut;
    }
    reader.add(text.sliced(from));
    // Only finish() stands inside the try, since it is known only at the end that the mark never
    // came. An exception from add() would fail the test.
    try {
        return described(reader.finish());
    } catch (const OFXParser::ParseError&) {
        return "refused";
    }
}

} // namespace

TEST(OFXParser, ATextCutIntoPiecesAnywhereReadsAsAWhole)
{
    // The card statement stands behind the "</OFX>" that statement() appends. What it comes to is
    // not fixed here; the pieces only have to give the same as the whole.
    const QByteArray twoStatements
        = statement("<STMTTRN><DTPOSTED>20240105<TRNAMT>-5<NAME>A &amp; B</STMTTRN>")
        + "<CCSTMTRS><ACCTID>4111</ACCTID><STMTTRN><DTPOSTED>20240106<TRNAMT>7,5<FITID>9</STMTTRN></"
          "CCSTMTRS>";
    const QByteArray cdata = statement("<STMTTRN><DTPOSTED>20240105<TRNAMT>-5<NAME><![CDATA[A <B> & C]]>"
                                       "</NAME><MEMO><![CDATA[x]]> y <![CDATA[z]]></MEMO></STMTTRN>");
    for (const QByteArray& text : {BankFileText::decode(sgmlQfx), QByteArray(xmlOfx2), twoStatements, cdata,
             QByteArray("header <OF X> <OFX no statements"), QByteArray("no mark <OFX")}) {
        // The reading in one go is the reference. A refusal becomes the same word that
        // readInPieces returns, so refusals compare as equal too.
        std::string whole;
        try {
            whole = described(OFXParser::parse(text));
        } catch (const OFXParser::ParseError&) {
            whole = "refused";
        }
        // Two pieces cut at every place: a tag, a value or the "<OFX>" mark cut in two.
        for (qsizetype cut = 0; cut <= text.size(); ++cut)
            ASSERT_EQ(readInPieces(text, {cut}), whole) << "cut at " << cut;
        // Many small pieces, so that a value runs on over several of them.
        for (const qsizetype size : {1, 2, 3, 5, 64}) {
            // For a text of 12 bytes and a size of 5 the cuts are 5 and 10, and readInPieces adds
            // the last 2 bytes itself. With a size of 1, characters of several bytes and the "]]>"
            // of a section are split as well.
            std::vector<qsizetype> cuts;
            for (qsizetype at = size; at < text.size(); at += size)
                cuts.push_back(at);
            EXPECT_EQ(readInPieces(text, cuts), whole) << "pieces of " << size;
        }
    }
}
