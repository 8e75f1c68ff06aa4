/*
 * Checks the QIF and CSV texts made from a store, and the files that the panel commands save.
 * Tests fill the database through row helpers or raw SQL, reload the store where it must catch up,
 * and compare whole texts, single records or bytes. A panel's answer has to be scripted before its
 * command runs, since an unanswered panel counts as cancelled. For the commands that work on
 * several threads, the text of a single pass over the open file is the reference.
 */
#include "export/Export.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

using namespace vesmor;

namespace {

// A file that cannot be opened reads as empty text, so a comparison with a real export fails on
// it.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The bytes stay undecoded, because different stray bytes can decode to the same replacement
// character and would then look equal.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Export : public test::StoreFixture {
protected:
    // The proposed file names carry today's date, so the tests that compare them need a fixed day.
    test::FixedClock clock {QDateTime(QDate(2025, 3, 10), QTime(9, 30))};

    qint64 add(const test::LedgerRow& row) { return test::addRow(*store->db(), row); }
    // The QIF text as one pass over the open file writes it.
    QByteArray qifBytes()
    {
        QByteArray bytes;
        // The writer may hand its text over in several pieces, which are joined in the order they
        // arrive.
        writeQif(*store, [&bytes](const char* data, qsizetype size) { bytes.append(data, size); });
        return bytes;
    }
    void split(const test::SplitRow& row) { test::addSplit(*store->db(), row); }

    // The example book: one checking account, the expense category Food, one cleared payment.
    qint64 exampleBook()
    {
        const qint64 checking = makeAccount("Checking");
        sql("INSERT INTO categories(name) VALUES ('Food')");
        add({.account = checking,
            .date = "2025-03-05",
            .cents = -4510,
            .payee = "Grocer",
            .category = "Food",
            .cleared = "*"});
        // The category and the payment went straight into the database, so the store has to catch
        // up before a test exports.
        store->reload();
        return checking;
    }

    // The lines of the QIF text from the first line that equals `first` up to the next "^".
    QStringList qifRecord(const QString& first)
    {
        const QStringList lines = qifText(*store).split('\n');
        // The first equal line wins, so a test must pass one that occurs once, such as a date or
        // payee line. Starting at the payee leaves the date line out of the result.
        const qsizetype start = lines.indexOf(first);
        // A record that is not there gives an empty list, which fails the caller's comparison.
        if (start < 0)
            return {};
        const qsizetype end = lines.indexOf("^", start);
        return lines.mid(start, end - start + 1);
    }
};

TEST_F(Export, QifOfTheExampleBook)
{
    exampleBook();
    // The account stands here twice, once in the opening list and once ahead of its transactions,
    // both times with the balance of its one payment, -45.10. An empty memo still writes a bare M
    // line, while a missing check number writes no N line.
    const char* expected = R"(!Option:AutoSwitch
!Account
NChecking
B-45.10
TBank
^
!Clear:AutoSwitch
!Type:Cat
NFood
E
^
!Account
NChecking
B-45.10
TBank
^
!Type:Bank
D03/05/2025
PGrocer
M
T-45.10
C*
LFood
^
)";
    EXPECT_EQ(qifText(*store), QString::fromUtf8(expected));
}

TEST_F(Export, QifTransactionRecordsWithTagsChecksTransfersAndSplits)
{
    const qint64 checking = makeAccount("Checking");
    add({.account = checking,
        .date = "2025-03-05",
        .cents = -4510,
        .payee = "Grocer",
        .category = "Food:Groceries",
        .tag = "weekly",
        .cleared = "*",
        .check = "101"});
    add({.account = checking, .date = "2025-03-06", .cents = -20000, .payee = "Move", .transfer = "Savings"});
    // With a category and a transfer on one row, the transfer takes the L line and "Ignored" is
    // dropped. The tag follows after a slash with its comma untouched.
    add({.account = checking,
        .date = "2025-03-07",
        .cents = -20000,
        .payee = "Tagged",
        .category = "Ignored",
        .tag = "rent,home",
        .transfer = "Savings"});
    const qint64 splitTxn = add(
        {.account = checking, .date = "2025-03-08", .cents = -25000, .payee = "Split", .splitCount = 2});
    // The two lines add up to the transaction: -200.00 - 50.00 = -250.00. Each one gives an S, an
    // E and a $ line, with the E line written even when the memo is empty.
    split({.txn = splitTxn, .cents = -20000, .transfer = "Savings"});
    split({.txn = splitTxn, .cents = -5000, .category = "Fees", .memo = "bank fee", .tag = "misc"});
    add({.account = checking,
        .date = "2025-03-09",
        .cents = 0,
        .payee = "Nothing",
        .category = "Food",
        .splitCount = 1});
    store->reload();

    EXPECT_EQ(qifRecord("D03/05/2025"),
        (QStringList {
            "D03/05/2025", "PGrocer", "M", "T-45.10", "C*", "N101", "LFood:Groceries/weekly", "^"}));
    EXPECT_EQ(
        qifRecord("D03/06/2025"), (QStringList {"D03/06/2025", "PMove", "M", "T-200.00", "L[Savings]", "^"}));
    EXPECT_EQ(qifRecord("D03/07/2025"),
        (QStringList {"D03/07/2025", "PTagged", "M", "T-200.00", "L[Savings]/rent,home", "^"}));
    EXPECT_EQ(qifRecord("D03/08/2025"),
        (QStringList {"D03/08/2025", "PSplit", "M", "T-250.00", "S[Savings]", "E", "$-200.00", "SFees/misc",
            "Ebank fee", "$-50.00", "^"}));
    // A split count without split rows gives neither an L nor an S line.
    EXPECT_EQ(qifRecord("D03/09/2025"), (QStringList {"D03/09/2025", "PNothing", "M", "T0.00", "^"}));
}

TEST_F(Export, QifOrdersAccountsWithoutCaseAndCategoriesByteWise)
{
    // The accounts are made in reverse, so the order they were entered in would fail the checks.
    makeAccount("bank");
    makeAccount("Assets");
    sql("INSERT INTO categories(name, description, is_income, is_tax) VALUES ('auto', '', 0, 0), "
        "('Food', 'Eating\nout', 0, 1), ('Salary', '', 1, 0)");
    store->reload();
    const QString text = qifText(*store);
    // An account's name can stand in the opening list and again ahead of its register, so both the
    // first and the last places are compared.
    EXPECT_LT(text.indexOf("NAssets"), text.indexOf("Nbank"));
    EXPECT_LT(text.lastIndexOf("NAssets"), text.lastIndexOf("Nbank"));
    EXPECT_TRUE(text.contains("!Type:Cat\nNFood\nDEating out\nE\nT\n^\nNSalary\nI\n^\nNauto\nE\n^\n"));
}

TEST_F(Export, InvestmentAccountsAreListedButTheirTransactionsGoOnlyToCsv)
{
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    // The balance of this account comes from its valuation. The fee of 5.00 a day later does not
    // lower it, so the list shows 1234.56 and not 1229.56.
    sql(QStringLiteral(
        "INSERT INTO valuations(account_id, date, value_cents) VALUES (%1, '2025-03-01', 123456)")
            .arg(brokerage));
    add({.account = brokerage, .date = "2025-03-02", .cents = -500, .payee = "Fee"});
    store->reload();

    // Comparing the whole text shows that nothing follows the category heading: the account gets
    // no register, and the fee appears nowhere.
    EXPECT_EQ(qifText(*store),
        "!Option:AutoSwitch\n!Account\nNBrokerage\nB1234.56\nTPort\n^\n!Clear:AutoSwitch\n!Type:Cat\n");
    EXPECT_TRUE(csvText(*store).contains("2025-03-02,Brokerage,,Fee,,,,5.00,,,,N\n"));
}

TEST_F(Export, QifTypesFollowTheAccountKinds)
{
    // The second column is what follows the T in the account list. Several kinds share one type,
    // such as a mortgage and a student loan, so the QIF does not tell them apart.
    const std::pair<const char*, const char*> kinds[] = {
        {"savings", "Bank"},
        {"creditCard", "CCard"},
        {"lineOfCredit", "CCard"},
        {"k401", "Port"},
        {"asset", "Oth A"},
        {"liability", "Oth L"},
        {"mortgage", "Oth L"},
        {"loanStudent", "Oth L"},
    };
    for (const auto& [kind, type] : kinds)
        makeAccount(QString("Account ") + kind, kind);
    const QString text = qifText(*store);
    for (const auto& [kind, type] : kinds) {
        // The name, balance and type are matched as one run of lines, so a type that landed on a
        // neighbouring account would not pass.
        EXPECT_TRUE(text.contains(QString("NAccount %1\nB0.00\nT%2\n^\n").arg(kind, type))) << kind;
    }
}

TEST_F(Export, QifLinesAreCleanedOfLineBreaksAndOddDatesKept)
{
    const qint64 checking = makeAccount("Check\ning");
    add({.account = checking,
        .date = "2025/03/05",
        .cents = 5,
        .payee = "Line\nBreak\r",
        .memo = "a\r\nb",
        .category = "Food\nOut",
        .check = "1\n2"});
    // Empty parts between the dashes are skipped, so this still splits into 2025, 03 and 06 and is
    // written as 03/06/2025. The date with slashes above has no dashes to split at and goes out as
    // it is.
    add({.account = checking, .date = "2025--03-06", .cents = 6});
    store->reload();
    const QString text = qifText(*store);
    EXPECT_TRUE(text.contains("NCheck ing\n")) << text.toStdString();
    // Each break character becomes one space: the CR and LF in the memo leave two, and the CR at
    // the end of the payee leaves a trailing one.
    EXPECT_TRUE(text.contains("D2025/03/05\nPLine Break \nMa  b\nT0.05\nN1 2\nLFood Out\n^\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("D03/06/2025\n"));
}

TEST_F(Export, TheWidestAmountsAreWrittenExactly)
{
    // The smallest 64-bit amount has no positive counterpart, so code that negates it before
    // formatting would overflow. The amounts sit in separate accounts so that the balance of
    // Checking is that smallest value itself.
    const qint64 checking = makeAccount("Checking");
    add({.account = checking,
        .date = "2025-03-05",
        .cents = std::numeric_limits<qint64>::min(),
        .payee = "Min"});
    const qint64 other = makeAccount("Other");
    add({.account = other,
        .date = "2025-03-06",
        .cents = std::numeric_limits<qint64>::max(),
        .payee = "Max"});
    store->reload();

    const QString qif = qifText(*store);
    EXPECT_TRUE(qif.contains("NChecking\nB-92233720368547758.08\n"));
    EXPECT_TRUE(qif.contains("T-92233720368547758.08\n"));
    EXPECT_TRUE(qif.contains("T92233720368547758.07\n"));
    const QString csv = csvText(*store);
    // The Payment column holds the amount without its sign, so here the magnitude
    // 92233720368547758.08 has to be written although no qint64 can hold it in cents.
    EXPECT_TRUE(csv.contains(",Min,,,,92233720368547758.08,,,,N\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains(",Max,,,,,92233720368547758.07,,,N\n")) << csv.toStdString();
}

TEST_F(Export, CsvOfTheExampleRows)
{
    const qint64 checking = makeAccount("Checking");
    add({.account = checking,
        .date = "2025-03-05",
        .cents = -4510,
        .payee = "Grocer",
        .category = "Food",
        .tag = "weekly",
        .cleared = "*",
        .check = "101"});
    const qint64 bazaar = add({.account = checking,
        .date = "2025-03-06",
        .cents = -4250,
        .payee = "Bazaar",
        .cleared = "*",
        .splitCount = 2});
    // The lines add up to the transaction: 30.00 + 12.50 = 42.50. The CSV has one row for each
    // line and none for the total.
    split({.txn = bazaar, .cents = -3000, .category = "Food"});
    split({.txn = bazaar, .cents = -1250, .category = "Household", .memo = "soap"});
    add({.account = checking,
        .date = "2025-03-07",
        .cents = 150000,
        .payee = "Employer",
        .category = "Salary"});
    // Money out goes to Payment and money in to Deposit, both without a sign. The rows of a split
    // repeat the date, account, payee and status of their transaction, and end in Y.
    const char* expected
        = R"(Date,Account,Check #,Payee,Category,Tags,Transfer,Payment,Deposit,Memo,Status,Split
2025-03-05,Checking,101,Grocer,Food,weekly,,45.10,,,Cleared,N
2025-03-06,Checking,,Bazaar,Food,,,30.00,,,Cleared,Y
2025-03-06,Checking,,Bazaar,Household,,,12.50,,soap,Cleared,Y
2025-03-07,Checking,,Employer,Salary,,,,1500.00,,,N
)";
    EXPECT_EQ(csvText(*store), QString::fromUtf8(expected));
}

TEST_F(Export, CsvRowsOfAllAccountsBySplitsDateAndQuoting)
{
    const qint64 savings = makeAccount("Savings");
    const qint64 checking = makeAccount("Checking");
    // A zero amount is neither a payment nor a deposit, so both columns stay empty. The X mark
    // reads as Reconciled.
    add({.account = savings, .date = "2025-03-02", .cents = 0, .payee = "Zero", .cleared = "X"});
    add({.account = checking,
        .date = "2025-03-01",
        .cents = 700,
        .payee = "Two\nLines",
        .memo = "a, \"b\"",
        .transfer = "Savings"});
    const qint64 splitTxn = add({.account = checking,
        .date = "2025-03-03",
        .cents = -500,
        .payee = "P",
        .memo = "outer",
        .tag = "t",
        .check = "9",
        .splitCount = 1});
    // This line has a tag of its own but no memo, so its row shows "inner" in place of the
    // transaction's "t" and takes over the memo "outer".
    split({.txn = splitTxn, .cents = -500, .category = "Cat", .tag = "inner"});
    add({.account = checking, .date = "2025-03-04", .cents = -1, .payee = "Carriage\rReturn"});

    // A comma, a quote, a line feed or a carriage return puts a field in quotes, and quotes inside
    // it are doubled. The carriage return stands in an ordinary literal between two raw ones
    // because a raw string does not process escapes.
    const char* expected
        = R"(Date,Account,Check #,Payee,Category,Tags,Transfer,Payment,Deposit,Memo,Status,Split
2025-03-01,Checking,,"Two
Lines",,,Savings,,7.00,"a, ""b""",,N
2025-03-02,Savings,,Zero,,,,,,,Reconciled,N
2025-03-03,Checking,9,P,Cat,inner,,5.00,,outer,,Y
2025-03-04,Checking,,"Carriage)"
          "\r"
          R"(Return",,,,0.01,,,,N
)";
    EXPECT_EQ(csvText(*store), QString::fromUtf8(expected));
}

// Split lines are read in one pass beside their transactions; each must still land under its
// own transaction when dates run against ids, when a line belongs to an unsplit row or to a row
// whose account is gone, and when accounts interleave.
TEST_F(Export, SplitLinesStayWithTheirTransactionsWhicheverOrderTheyWereEntered)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 savings = makeAccount("Savings");
    // The latest date gets the lowest id, so an export that walks dates and split lines side by
    // side without matching ids would mix them up.
    const qint64 late
        = add({.account = checking, .date = "2025-03-09", .cents = -300, .payee = "Late", .splitCount = 2});
    const qint64 early
        = add({.account = savings, .date = "2025-03-01", .cents = -100, .payee = "Early", .splitCount = 1});
    // The split count stays 0 here, so the line added for this row below must not show up in
    // either format.
    const qint64 plain = add({.account = checking, .date = "2025-03-05", .cents = -50, .payee = "Plain"});
    // A file written by another tool may hold a row of an account that is gone.
    sql("PRAGMA foreign_keys=OFF");
    const qint64 orphan
        = add({.account = 999, .date = "2025-03-02", .cents = -70, .payee = "Gone", .splitCount = 1});
    const qint64 middle
        = add({.account = checking, .date = "2025-03-05", .cents = -200, .payee = "Middle", .splitCount = 1});
    // The lines are entered in an order that follows neither the dates nor the transaction ids,
    // and other lines stand between the two of Late. L1 must still come before L2.
    split({.txn = middle, .cents = -200, .category = "M"});
    split({.txn = late, .cents = -100, .category = "L1"});
    split({.txn = orphan, .cents = -70, .category = "O"});
    split({.txn = plain, .cents = -50, .category = "Stray"});
    split({.txn = early, .cents = -100, .category = "E"});
    split({.txn = late, .cents = -200, .category = "L2"});
    store->reload();

    EXPECT_EQ(qifRecord("PLate"),
        QStringList({"PLate", "M", "T-3.00", "SL1", "E", "$-1.00", "SL2", "E", "$-2.00", "^"}));
    EXPECT_EQ(qifRecord("PMiddle"), QStringList({"PMiddle", "M", "T-2.00", "SM", "E", "$-2.00", "^"}));
    EXPECT_EQ(qifRecord("PEarly"), QStringList({"PEarly", "M", "T-1.00", "SE", "E", "$-1.00", "^"}));
    EXPECT_EQ(qifRecord("PPlain"), QStringList({"PPlain", "M", "T-0.50", "^"}));

    // Plain and Middle share a day, so the lower id goes first. The row of account 999 is left out
    // altogether, and its line must not slip under a neighbour.
    const char* expected
        = R"(Date,Account,Check #,Payee,Category,Tags,Transfer,Payment,Deposit,Memo,Status,Split
2025-03-01,Savings,,Early,E,,,1.00,,,,Y
2025-03-05,Checking,,Plain,,,,0.50,,,,N
2025-03-05,Checking,,Middle,M,,,2.00,,,,Y
2025-03-09,Checking,,Late,L1,,,1.00,,,,Y
2025-03-09,Checking,,Late,L2,,,2.00,,,,Y
)";
    EXPECT_EQ(csvText(*store), QString::fromUtf8(expected));
}

TEST_F(Export, WithoutAnOpenFileThereIsNothingToExport)
{
    store->setDatabase(nullptr);
    try {
        // The call has to throw; reaching the next line fails the test.
        qifText(*store);
        FAIL() << "no error";
    } catch (const UserError& error) {
        EXPECT_EQ(error.message(), "No data to export.");
    }
    EXPECT_THROW(csvText(*store), UserError);

    // With an answer scripted, the missing file cannot be put down to a cancelled panel. The
    // command reports the error through the store where the plain functions throw it.
    prompts.answerSave(path("Books.qif"));
    exportQIFWithPanel(*store);
    EXPECT_EQ(store->errorMessage(), "No data to export.");
    EXPECT_FALSE(QFileInfo::exists(path("Books.qif")));
}

TEST_F(Export, ThePanelProposesADatedNameAndTheFileIsWrittenWhole)
{
    exampleBook();
    const QString target = path("Books.qif");
    prompts.answerSave(target);
    exportQIFWithPanel(*store);
    ASSERT_EQ(prompts.askedPanels.size(), 1);
    EXPECT_EQ(prompts.askedPanels[0].title, "Export to QIF");
    EXPECT_EQ(prompts.askedPanels[0].proposedName, "Vesmor Export 2025-03-10.qif");
    EXPECT_TRUE(prompts.askedPanels[0].startFolder.isEmpty());
    EXPECT_TRUE(prompts.askedPanels[0].nameFilters.isEmpty());
    EXPECT_EQ(readText(target), qifText(*store));
    EXPECT_EQ(store->statusMessage(), "Exported QIF to Books.qif.");

    const QString csvTarget = path("All.csv");
    // The target already exists with other contents, and the equality below holds only if none of
    // them remain.
    QFile old(csvTarget);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents that are longer than the export will be, to show it is replaced whole");
    old.close();
    prompts.answerSave(csvTarget);
    exportCSVWithPanel(*store);
    // Asked panels pile up over the test, so the second command's panel is at index 1.
    EXPECT_EQ(prompts.askedPanels[1].title, "Export All Transactions to CSV");
    EXPECT_EQ(prompts.askedPanels[1].proposedName, "Vesmor Transactions 2025-03-10.csv");
    EXPECT_EQ(readText(csvTarget), csvText(*store));
    EXPECT_EQ(store->statusMessage(), "Exported CSV to All.csv.");
    EXPECT_EQ(store->errorMessage(), std::nullopt);
}

TEST_F(Export, AnExportOfManyPiecesIsWrittenWholeWithEveryCharacterIntact)
{
    // Long enough to be handed to the file in several pieces; the payee has two-byte, three-byte
    // and four-byte characters (a surrogate pair in memory), which must never be cut in two.
    const qint64 checking = makeAccount("Checking");
    const QString payee = QString("Café ☕ 𝄞 ").repeated(24);
    // One transaction around all the inserts spares SQLite a commit for each of the 6000 rows.
    Database::Transaction writing(*store->db());
    for (int i = 0; i < 6000; ++i)
        add({.account = checking, .date = "2025-03-05", .cents = -100 - i, .payee = payee, .memo = QString::number(i)});
    writing.commit();
    store->reload();

    const QString qifTarget = path("Big.qif");
    prompts.answerSave(qifTarget);
    exportQIFWithPanel(*store);
    const QString qif = readText(qifTarget);
    // One payee takes 15 bytes times 24, or 360, so 6000 of them come to 2160000 bytes, already
    // above the 2097152 asked for here.
    EXPECT_GT(qif.toUtf8().size(), 2 << 20);
    EXPECT_EQ(qif.count(u'P' + payee + u'\n'), 6000);
    // A character cut between two pieces and encoded by halves would read back as replacement
    // characters.
    EXPECT_FALSE(qif.contains(QChar::ReplacementCharacter));
    // All rows share a day, so the last id ends the register: -100 - 5999 = -6099 cents, written
    // as -60.99.
    EXPECT_TRUE(qif.endsWith("M5999\nT-60.99\n^\n"));

    const QString csvTarget = path("Big.csv");
    prompts.answerSave(csvTarget);
    exportCSVWithPanel(*store);
    const QString csv = readText(csvTarget);
    EXPECT_EQ(csv.count(payee), 6000);
    EXPECT_FALSE(csv.contains(QChar::ReplacementCharacter));
    // One header and 6000 rows; the count works because no field here holds a line break.
    EXPECT_EQ(csv.count(u'\n'), 6001);
}

TEST_F(Export, CancellingOrAnUnwritableFolderWritesNothing)
{
    exampleBook();
    exportCSVWithPanel(*store); // no answer scripted: the panel is cancelled
    EXPECT_EQ(store->statusMessage(), "");
    EXPECT_EQ(store->errorMessage(), std::nullopt);

    // The folder does not exist, and the export must fail without creating it.
    prompts.answerSave(path("missing/folder/Books.csv"));
    exportCSVWithPanel(*store);
    EXPECT_TRUE(store->errorMessage().value_or("").contains("Books.csv"));
    EXPECT_EQ(store->statusMessage(), "");
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

// The texts of the file go into the export as the UTF-8 they are stored as; bytes that are not
// UTF-8 are written as U+FFFD each, as they read on the window.
TEST_F(Export, QifTextsKeepEveryCharacterAndStrayBytesBecomeReplacementCharacters)
{
    // Each case pairs the stored bytes with what one QIF line shows for them. A line break becomes
    // one space however many bytes encode it, while CR and LF together give two. Bytes that form
    // no valid character are replaced one by one, so an encoded surrogate of three bytes gives
    // three replacement characters.
    struct Case {
        QByteArray stored;
        QByteArray onOneLine;
    };
    const QByteArray replacement("\xEF\xBF\xBD");
    // clang-format off
    const Case cases[] = {
        {"Caf\xC3\xA9 \xF0\x9D\x84\x9E", "Caf\xC3\xA9 \xF0\x9D\x84\x9E"},
        // A byte-order mark at the start is a character like any other.
        {"\xEF\xBB\xBF" "Chk", "\xEF\xBB\xBF" "Chk"},
        {"a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d\x0B" "e\r\nf", "a b c d e  f"},
        {"\xEF\xBF\xBE\xF4\x8F\xBF\xBF", "\xEF\xBF\xBE\xF4\x8F\xBF\xBF"},
        {"A\xFF" "B", "A" + replacement + "B"},
        {"\xED\xA0\x80", replacement.repeated(3)},
        // Cut short where a line separator would begin.
        {"x\xE2\x80", "x" + replacement.repeated(2)},
        {"\xC0\xAF\n", replacement.repeated(2) + " "},
    };
    // clang-format on
    const qint64 checking = makeAccount("Checking");
    for (const Case& c : cases) {
        // A byte array is bound as a blob, and SQLite's cast to TEXT takes over its bytes
        // unchecked, which is how invalid UTF-8 gets into a text column.
        store->db()->run(
            "INSERT INTO transactions(account_id, date, amount_cents, payee, memo, category, cleared) "
            "VALUES (?, '2025-03-05', 1, CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT))",
            {checking, c.stored, c.stored, c.stored, c.stored});
        const qint64 split = store->db()->run("INSERT INTO transactions(account_id, date, amount_cents, "
                                              "split_count) VALUES (?, '2025-03-06', 1, 1)",
            {checking});
        // The category is left empty and the transfer set, so the S line shows the text twice, in
        // brackets and as the tag.
        store->db()->run("INSERT INTO splits(txn_id, category, tag, transfer_account, memo, amount_cents) "
                         "VALUES (?, '', CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), 1)",
            {split, c.stored, c.stored, c.stored});
    }
    store->reload();

    // The bytes are compared as written, since a detour through QString could itself replace the
    // stray ones.
    const QByteArray qif = qifBytes();
    for (const Case& c : cases) {
        const QByteArray& text = c.onOneLine;
        // Line feeds on both sides make the match cover whole lines, so leftovers before or after
        // the text would fail it.
        EXPECT_TRUE(qif.contains("\nP" + text + "\nM" + text + "\nT0.01\n"))
            << c.stored.toHex().toStdString();
        EXPECT_TRUE(qif.contains("\nL" + text + "\n^\n")) << c.stored.toHex().toStdString();
        EXPECT_TRUE(qif.contains("\nS[" + text + "]/" + text + "\nE" + text + "\n$0.01\n"))
            << c.stored.toHex().toStdString();
    }
    // The cleared mark is written as it is stored, stray bytes aside.
    EXPECT_TRUE(qif.contains("\nCA" + replacement + "B\n"));

    sql("DELETE FROM transactions");
    // The dates are split at their dashes whatever the parts hold, so a stray byte after the year
    // moves to the end with it. The third text has only two parts that are not empty and is
    // written unchanged.
    store->db()->run("INSERT INTO transactions(account_id, date, amount_cents) VALUES "
                     "(?, CAST(? AS TEXT), 1), (?, CAST(? AS TEXT), 2), (?, ?, 3)",
        {checking, QByteArray("2025\xFF-03-05"), checking, QByteArray("2025-03-0\xC3\xA9"), checking,
            "2025-03--"});
    store->reload();
    const QByteArray dates = qifBytes();
    EXPECT_TRUE(dates.contains("\nD03/05/2025" + replacement + "\nP\nM\nT0.01\n"));
    EXPECT_TRUE(dates.contains("\nD03/0\xC3\xA9/2025\nP\nM\nT0.02\n"));
    EXPECT_TRUE(dates.contains("\nD2025-03--\nP\nM\nT0.03\n"));
}

// The commands make the QIF's registers, and the CSV's rows of spans of days, side by side from a
// copy of the file: whatever the accounts hold, the file written is what one pass over the open
// file gives, byte for byte.
TEST_F(Export, TheCommandsWriteTheOnePassTextsByteForByte)
{
    const qint64 big = makeAccount("Big Checking");
    const qint64 card = makeAccount("card", "creditCard");
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    // An account without transactions has to come out the same from the threads as from one pass.
    makeAccount("Empty Savings", "savings");
    const qint64 house = makeAccount("House", "asset");
    {
        Database::Transaction writing(*store->db());
        // Several pieces of text for one account.
        for (int i = 0; i < 5000; ++i) {
            // The days repeat after 400 rows, so up to 13 rows share one and their ids settle the
            // order. The different divisors mix empty and filled fields, so many combinations of
            // lines occur.
            add({.account = big,
                .date = QDate(2024, 1, 1).addDays(i % 400).toString(Qt::ISODate),
                .cents = -100 * i,
                .payee = QString("Payee %1 é\n𝄞").arg(i % 37),
                .memo = i % 3 ? QString() : QString("memo\r\n%1").arg(i),
                .category = i % 5 ? "Food" : "",
                .tag = i % 7 ? "" : "tag\u2028x",
                .transfer = i % 11 ? "" : "card",
                .cleared = i % 2 ? "*" : "X",
                .check = i % 13 ? "" : QString::number(i)});
        }
        for (int i = 0; i < 300; ++i) {
            // The day runs from 01 to 28, so it is always a real day in February.
            const qint64 txn = add({.account = card,
                .date = QString("2025-02-%1").arg(1 + i % 28, 2, 10, QChar('0')),
                .cents = -3000,
                .payee = "Split\u0085Shop",
                .splitCount = 2});
            split({.txn = txn, .cents = -1000, .category = "Food", .memo = "line\nbreak"});
            split({.txn = txn, .cents = -2000, .tag = "t", .transfer = "Big Checking"});
        }
        add({.account = brokerage, .date = "2025-03-01", .cents = -500, .payee = "Fee"});
        add({.account = house, .date = "2025-03-01", .cents = 100000000, .payee = "Value"});
        writing.commit();
    }
    store->reload();
    const QByteArray onePass = qifBytes();
    ASSERT_GT(onePass.size(), 300000); // the big account's register is handed on in several pieces

    ASSERT_TRUE(store->db()->fileForCopies()); // so the command reads a copy on its threads
    prompts.answerSave(path("Books.qif"));
    exportQIFWithPanel(*store);
    EXPECT_EQ(store->errorMessage(), std::nullopt);
    const QByteArray written = readBytes(path("Books.qif"));
    // The sizes go first because they make a readable failure. The contents are compared inside
    // EXPECT_TRUE, which does not print both files when they differ.
    EXPECT_EQ(written.size(), onePass.size());
    EXPECT_TRUE(written == onePass);

    // The reference is made anew for each round, as the second one adds a row.
    const auto csvOnePass = [this] {
        QByteArray bytes;
        writeCsv(*store, [&bytes](const char* data, qsizetype size) { bytes.append(data, size); });
        return bytes;
    };
    // Days spread over more than a year make many spans; a date that is no day (a file another
    // program wrote) leaves the order to one pass.
    for (const char* oddDate : {"", "someday"}) {
        SCOPED_TRACE(oddDate);
        // The empty text stands for the round without an odd date. The second round stores
        // "someday" as a date, which cannot be placed in any span of days.
        if (*oddDate)
            add({.account = card, .date = oddDate, .cents = -1, .payee = "Odd"});
        store->reload();
        prompts.answerSave(path("Books.csv"));
        exportCSVWithPanel(*store);
        EXPECT_EQ(store->errorMessage(), std::nullopt);
        // The second round writes over the file of the first, so a match also shows that the old
        // contents were replaced.
        EXPECT_TRUE(readBytes(path("Books.csv")) == csvOnePass());
    }
}

// An account whose rows cannot be read fails the export on the thread that makes its register:
// the user reads the reason and finds no file, whole or half written.
TEST_F(Export, AFailureOnAnExportThreadIsReportedAndNothingIsWritten)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        const qint64 account = makeAccount(name);
        for (int i = 0; i < 50; ++i)
            add({.account = account, .date = "2025-03-05", .cents = -100 - i, .payee = "Shop"});
    }
    // The store reloads while all amounts can still be read, so the error below comes from the
    // export and not from loading.
    store->reload();
    // Reading an amount of Beta overflows.
    sql("ALTER TABLE transactions RENAME TO ledger; "
        "CREATE VIEW transactions AS SELECT id, account_id, date, check_no, payee, memo, "
        "CASE WHEN account_id = (SELECT id FROM accounts WHERE name = 'Beta') "
        "THEN abs(-9223372036854775807 - 1) ELSE amount_cents END AS amount_cents, "
        "cleared, category, tag, transfer_account, split_count FROM ledger");

    prompts.answerSave(path("Books.qif"));
    exportQIFWithPanel(*store);
    // SQLite's abs() fails with this message for -9223372036854775808, as its positive value does
    // not fit in 64 bits. Only rows of Beta reach that branch of the view, so the registers of
    // Alpha and Gamma can still be read.
    EXPECT_TRUE(store->errorMessage().value_or("").contains("integer overflow"))
        << store->errorMessage().value_or("").toStdString();
    EXPECT_EQ(store->statusMessage(), "");
    // Listing the whole folder also catches temporary files left behind; the data file alone may
    // remain.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList {"Books.vsm"});
}

TEST_F(Export, AFailingStatementStopsTheExport)
{
    exampleBook();
    // The book has no split transaction, yet the export must fail: the split lines are queried in
    // any case, and a missing table is not taken for an empty one.
    sql("DROP TABLE splits");
    prompts.answerSave(path("Books.qif"));
    exportQIFWithPanel(*store);
    EXPECT_TRUE(store->errorMessage().value_or("").contains("splits"));
    EXPECT_FALSE(QFileInfo::exists(path("Books.qif")));
}

} // namespace
