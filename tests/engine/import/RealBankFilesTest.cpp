// Statements published by two other open-source projects (tests/data/bank, each folder with its
// licence): OFX files of many banks and brokers, and CSV exports of many banks with the OFX and
// QIF another converter makes of them. Every statement file reads to the transactions its
// converted form shows, or to nothing at all; none gives a wrong date or amount.

#include "core/Money.h"
#include "import/BankFileText.h"
#include "import/CSVMapping.h"
#include "import/OFXParser.h"

#include "support/ScratchSettings.h"
#include "support/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace vesmor;

namespace {

// A transaction as far as these files are compared: its day and its amount.
using Line = std::pair<std::string, qint64>;
using Lines = std::multiset<Line>;

QByteArray fileText(const QString& relative)
{
    const QByteArray bytes = test::readAll(test::dataPath(QStringLiteral("bank/") + relative));
    EXPECT_FALSE(bytes.isEmpty()) << relative.toStdString();
    return BankFileText::decode(bytes);
}

Lines linesOf(const QList<ImportedTxn>& txns)
{
    Lines lines;
    for (const ImportedTxn& txn : txns)
        lines.insert({txn.date.toStdString(), txn.cents});
    return lines;
}

Lines ofxLines(const QString& relative)
{
    Lines lines;
    for (const ImportedStatement& statement : OFXParser::parse(fileText(relative)))
        lines.merge(linesOf(statement.txns));
    return lines;
}

// The D and T lines of a QIF file's transactions (the lines under "!Type:" headers).
Lines qifLines(const QString& relative)
{
    Lines lines;
    std::string day;
    bool transactions = false;
    for (const QByteArray& line : fileText(relative).split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(u'!')) {
            transactions = text.startsWith(QStringLiteral("!Type:"));
        } else if (!transactions) {
            continue;
        } else if (text.startsWith(u'D')) {
            const QStringList parts = text.mid(1).split(u'/');
            day = parts.size() == 3 ? (parts[2] + u'-' + parts[0] + u'-' + parts[1]).toStdString()
                                    : text.mid(1).toStdString();
        } else if (text.startsWith(u'T')) {
            lines.insert({day, Money::parsePlain(text.mid(1)).value()});
        }
    }
    return lines;
}

Lines magnitudes(const Lines& lines)
{
    Lines result;
    for (const auto& [day, cents] : lines)
        result.insert({day, std::llabs(cents)});
    return result;
}

// The lines with every day whose day of the month could be a month read the other way round.
Lines dayFirst(const Lines& lines)
{
    Lines result;
    for (const auto& [day, cents] : lines) {
        const QDate date = QDate::fromString(QString::fromStdString(day), "yyyy-MM-dd");
        const QDate swapped(date.year(), date.day(), date.month());
        result.insert({(swapped.isValid() ? swapped : date).toString("yyyy-MM-dd").toStdString(), cents});
    }
    return result;
}

std::string describe(const Lines& lines)
{
    std::string text;
    for (const auto& [day, cents] : lines)
        text += day + " " + std::to_string(cents) + "; ";
    return text;
}

} // namespace

TEST(RealBankFiles, OfxStatementsReadToTheirTransactionsOrToNothing)
{
    const struct {
        const char* file;
        const char* acctID;
        bool creditCard;
        Lines lines;
        int unreadable;
    } readable[] = {
        {"ofxparse/anzcc.ofx", "1234123412341234", true, {{"2017-05-08", -550}}, 0},
        {"ofxparse/bank_medium.ofx", "12300 000012345678", false,
            {{"2009-04-01", -660}, {"2009-04-02", -31667}, {"2009-04-03", -2200}}, 0},
        {"ofxparse/checking.ofx", "1452687~7", false,
            {{"2011-03-31", 1}, {"2011-04-05", -3451}, {"2011-04-07", -2500}}, 0},
        {"ofxparse/ofx-v102-empty-tags.ofx", "12345678", false, {{"2018-05-07", 1234}}, 0},
        {"ofxparse/suncorp.ofx", "123456789", false, {{"2013-12-15", -1685}}, 0},
        {"ofxparse/fail_nice/empty_balance.ofx", "192639749", false, {{"2011-03-08", 12000}}, 0},
        // No date, an empty date and 31 February; an impossible date and an amount of "$120".
        {"ofxparse/fail_nice/date_missing.ofx", "192639749", false, {}, 3},
        {"ofxparse/fail_nice/decimal_error.ofx", "192639749", false, {}, 1},
    };
    for (const auto& c : readable) {
        const QList<ImportedStatement> statements = OFXParser::parse(fileText(c.file));
        ASSERT_EQ(statements.size(), 1) << c.file;
        EXPECT_EQ(statements[0].acctID, c.acctID) << c.file;
        EXPECT_EQ(statements[0].isCreditCard, c.creditCard) << c.file;
        EXPECT_EQ(linesOf(statements[0].txns), c.lines) << c.file;
        EXPECT_EQ(statements[0].unreadable, c.unreadable) << c.file;
    }

    // Sign-on replies, account lists, investment statements and transfer replies hold no bank
    // statement with a transaction: the import says the file has none.
    for (const char* file :
        {"ofxparse/account_listing_aggregation.ofx", "ofxparse/bank_small.ofx", "ofxparse/fidelity-savings.ofx", "ofxparse/fidelity.ofx", "ofxparse/investment_401k.ofx",
            "ofxparse/investment_medium.ofx", "ofxparse/multiple_accounts.ofx",
            "ofxparse/multiple_accounts2.ofx", "ofxparse/signon_success.ofx",
            "ofxparse/signon_success_no_message.ofx", "ofxparse/td_ameritrade.ofx", "ofxparse/tiaacref.ofx",
            "ofxparse/vanguard.ofx", "ofxparse/vanguard401k.ofx", "csv2ofx/converted/default_w_splits.ofx",
            "csv2ofx/converted/mint.ofx"}) {
        for (const ImportedStatement& statement : OFXParser::parse(fileText(file)))
            EXPECT_TRUE(statement.txns.isEmpty()) << file;
    }

    // Error replies: the import shows the bank's own words.
    const struct {
        const char* file;
        const char* error;
    } errors[] = {
        {"ofxparse/error_message.ofx",
            "Your bank sent an error instead of transactions (error 2000): “General Server Error”"},
        {"ofxparse/signon_fail.ofx",
            "Your bank sent an error instead of transactions (error 15500): “Your request could not be "
            "processed because you supplied an invalid identification code or your password was incorrect”"},
    };
    for (const auto& c : errors) {
        try {
            OFXParser::parse(fileText(c.file));
            ADD_FAILURE() << c.file;
        } catch (const OFXParser::BankError& error) {
            EXPECT_EQ(error.message().toStdString(), c.error) << c.file;
        }
    }

    // Texts in CDATA sections are kept.
    const QList<ImportedStatement> suncorp = OFXParser::parse(fileText("ofxparse/suncorp.ofx"));
    ASSERT_EQ(suncorp.size(), 1);
    ASSERT_EQ(suncorp[0].txns.size(), 1);
    EXPECT_EQ(suncorp[0].txns[0].payee, "EFTPOS WDL HANDYWAY ALDI STORE");
    EXPECT_EQ(suncorp[0].txns[0].memo, "EFTPOS WDL HANDYWAY ALDI STORE   GEELONG WEST VICAU");

    const QList<ImportedStatement> two = OFXParser::parse(fileText("ofxparse/multiple_accounts2.ofx"));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].label(), "Account ending 9100");
    EXPECT_EQ(two[1].label(), "Account ending 9200");
}

TEST(RealBankFiles, EveryOfxFileIsReadOrRefusedCleanly)
{
    QDir folder(test::dataPath(QStringLiteral("bank")));
    int files = 0;
    for (const QString& relative : {QStringLiteral("ofxparse"), QStringLiteral("ofxparse/fail_nice"),
             QStringLiteral("csv2ofx/converted")}) {
        for (const QString& name : QDir(folder.filePath(relative)).entryList({"*.ofx"}, QDir::Files)) {
            ++files;
            QList<ImportedStatement> statements;
            try {
                statements = OFXParser::parse(fileText(relative + u'/' + name));
            } catch (const OFXParser::BankError&) {
                continue;
            }
            for (const ImportedStatement& statement : statements) {
                EXPECT_FALSE(statement.cut) << name.toStdString();
                for (const ImportedTxn& txn : statement.txns)
                    EXPECT_TRUE(QDate::fromString(txn.date, "yyyy-MM-dd").isValid()) << name.toStdString();
            }
        }
    }
    EXPECT_GT(files, 0);
}

TEST(RealBankFiles, CsvExportsReadToWhatTheirConvertedFormsShow)
{
    test::ScratchSettings settings;
    enum class Compare {
        same, // the same days and amounts
        included, // the converted form left some out (the converter kept one card's orders only)
        magnitudes, // the direction stands in a column of its own, which no mapping reads
        dayFirst, // the same, where the converter took a day-first date for month first
    };
    const struct {
        const char* file;
        // What the user sets in the review where the guess does not fit the file.
        std::function<void(CSVMapping&)> choose;
        const char* converted;
        Compare compare;
    } cases[] = {
        {"amazon.csv",
            [](CSVMapping& m) {
                m.payeeCol = 2;
                m.amountCol = 5;
                m.debitCol = -1;
                m.dateFormat = QStringLiteral("yyyy-MM-dd"); // "pending" rows spoil the detection
                m.flipSign = true;
            },
            "amazon.ofx", Compare::included},
        {"creditunion.csv", {}, "creditunion.qif", Compare::same},
        {"default.csv", {}, "default.ofx", Compare::same},
        // A German export: German titles, the day first with dots, the decimal comma.
        {"gls.csv", {}, "gls.ofx", Compare::same},
        // The converter read 08/04/2022 month first, although 24/03/2022 in the same column shows
        // the bank writes the day first: the line is 8 April.
        {"ingesp.csv", {}, "ingesp.ofx", Compare::dayFirst},
        {"mint.csv", {}, "mint.qif", Compare::magnitudes},
        // A repeated header row at the end does not lose the date pattern of the rows above it.
        {"mint_extra.csv", {}, "mint.qif", Compare::magnitudes},
        // Without a header, the column of "debit" and "credit" still gives the unsigned amounts
        // their sides.
        {"mint_headerless.csv", {}, "mint.qif", Compare::magnitudes},
        {"n26-fr.csv", {}, "n26.ofx", Compare::same},
        {"outbank.csv", {}, "outbank.ofx", Compare::same},
        // The two sides, not the "Transfer Amount" column empty in every row.
        {"payoneer.csv", {}, "payoneer.ofx", Compare::same},
        {"pcmastercard.csv", [](CSVMapping& m) { m.flipSign = true; }, "pcmastercard.ofx", Compare::same},
        {"schwab-checking.csv", {}, "schwab-checking.ofx", Compare::same},
        // Each line stamped with its moment ("2021-02-03 13:12") is a line of that day.
        {"stripe-all.csv", {}, "stripe-all.ofx", Compare::same},
        {"stripe-default.csv", {}, "stripe-default.ofx", Compare::same},
        // French titles with accents ("Débit", "Crédit") and dotted dates.
        {"ubs-ch-fr_trimmed.csv", {}, "ubs-ch-fr.qif", Compare::same},
        {"schwab-checking.csv", {}, "schwab-checking-msmoney.ofx", Compare::same},
        {"schwab-checking-baltest-case1.csv", {}, "schwab-checking-baltest-case1.ofx", Compare::same},
        {"schwab-checking-baltest-case2.csv", {}, "schwab-checking-baltest-case2.ofx", Compare::same},
        {"schwab-checking-baltest-case3.csv", {}, "schwab-checking-baltest-case3.ofx", Compare::same},
        {"schwab-checking-baltest-case4.csv", {}, "schwab-checking-baltest-case4.ofx", Compare::same},
        {"schwab-checking-baltest-case5.csv", {}, "schwab-checking-baltest-case5.ofx", Compare::same},
        {"schwab-checking-baltest-case6.csv", {}, "schwab-checking-baltest-case6.ofx", Compare::same},
        {"schwab-checking-baltest-case7.csv", {}, "schwab-checking-baltest-case7.ofx", Compare::same},
    };
    for (const auto& c : cases) {
        const CsvRows rows = CSVParser::parse(fileText(QStringLiteral("csv2ofx/test/") + c.file));
        CSVMapping mapping = CSVMapping::guess(rows);
        if (c.choose)
            c.choose(mapping);
        const Lines read = linesOf(mapping.transactions(rows).txns);
        const QString converted = QStringLiteral("csv2ofx/converted/") + c.converted;
        const Lines expected = converted.endsWith(".qif") ? qifLines(converted) : ofxLines(converted);
        ASSERT_FALSE(expected.empty()) << c.converted;
        switch (c.compare) {
        case Compare::same:
            EXPECT_EQ(read, expected) << c.file << ": " << describe(read);
            break;
        case Compare::included:
            EXPECT_TRUE(std::includes(read.begin(), read.end(), expected.begin(), expected.end()))
                << c.file << ": " << describe(read);
            break;
        case Compare::magnitudes:
            EXPECT_EQ(magnitudes(read), magnitudes(expected)) << c.file << ": " << describe(read);
            break;
        case Compare::dayFirst:
            EXPECT_EQ(read, dayFirst(expected)) << c.file << ": " << describe(read);
            break;
        }
    }
}

TEST(RealBankFiles, ACapitalOneExportNeedsNoChoices)
{
    test::ScratchSettings settings;
    const CsvRows rows = CSVParser::parse(fileText(QStringLiteral("csv2ofx/test/capitalone.csv")));
    const CSVMapping mapping = CSVMapping::guess(rows);
    EXPECT_EQ(mapping.dateFormat, "yyyy-MM-dd");
    const CSVMapping::Reading reading = mapping.transactions(rows);
    EXPECT_EQ(linesOf(reading.txns), (Lines {{"2015-12-31", -100000}, {"2015-12-31", 100000}}));
    ASSERT_EQ(reading.txns.size(), 2);
    EXPECT_EQ(reading.txns[0].payee, "Airplanes R Us");
}

TEST(RealBankFiles, AMintExportTakesItsSignsFromItsTypeColumn)
{
    test::ScratchSettings settings;
    // Unsigned amounts with "debit" or "credit" in the Transaction Type column: the debits are
    // money out, whatever the amounts' own signs say.
    const CsvRows rows = CSVParser::parse(fileText(QStringLiteral("csv2ofx/test/mint.csv")));
    const CSVMapping mapping = CSVMapping::guess(rows);
    EXPECT_EQ(mapping.amountCol, 3);
    EXPECT_EQ(mapping.debitCreditCol, 4);
    const CSVMapping::Reading reading = mapping.transactions(rows);
    EXPECT_EQ(linesOf(reading.txns),
        (Lines {{"2015-06-12", -100000}, {"2015-06-12", -150000}, {"2015-06-13", 200000},
            {"2015-06-14", -250000}}));
    EXPECT_EQ(reading.skipped, 0);
}

TEST(RealBankFiles, AXeroJournalWithNamedMonthsNeedsNoChoices)
{
    test::ScratchSettings settings;
    const CsvRows rows = CSVParser::parse(fileText(QStringLiteral("csv2ofx/test/xero.csv")));
    const CSVMapping mapping = CSVMapping::guess(rows);
    EXPECT_EQ(mapping.dateFormat, "dd-MMM-yy");
    const CSVMapping::Reading reading = mapping.transactions(rows);
    EXPECT_EQ(reading.skipped, 0);
    ASSERT_EQ(reading.txns.size(), 13);
    EXPECT_EQ(linesOf({reading.txns.first(), reading.txns.last()}),
        (Lines {{"2015-01-23", -3600000}, {"2015-02-14", -20900000}}));
}
