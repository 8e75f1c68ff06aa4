/*
 * Takes bank imports from the bytes of a file to rows in the database and back: a test writes a
 * file, opens it into a review, edits the review, commits or undoes it, and compares the tables.
 * Opening, and the bulk work that follows it, runs beside the window as work held by the store, so
 * results are checked after waitForBankFile(). The store also owns the review, so a model pointer
 * is good until that review is replaced or committed. The clock stands at 20 March 2024, which the
 * batch time stamps depend on.
 */
#include "import/BankFileWork.h"
#include "import/BankImportCommit.h"
#include "import/BankImportModel.h"
#include "import/BankImportStart.h"
#include "import/BankImportUndo.h"
#include "import/ImportDestinations.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "editor/TransactionEditing.h"
#include "editor/TxnDraft.h"
#include "prefs/AppSettings.h"
#include "register/RegisterLoad.h"
#include "register/RegisterRefresh.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <QTimeZone>

#include <algorithm>
#include <string>
#include <vector>

using namespace vesmor;

namespace {

// One statement line in the file's own spelling, with the date as yyyymmdd and the amount as
// decimal text. The pointers are borrowed, so the texts behind them must live until ofxStatement()
// has copied them.
struct Line {
    const char* date;
    const char* amount;
    const char* fitID;
    const char* name;
};

// Writes the SGML form of OFX, in which value tags such as DTPOSTED have no closing tag. The bank
// id and the account id together become the key of the remembered link, as in 121|000123456789.
QByteArray ofxStatement(const char* bankID, const char* acctID, const std::vector<Line>& lines)
{
    QByteArray text = QByteArray("<STMTRS><BANKACCTFROM><BANKID>") + bankID + "<ACCTID>" + acctID
        + "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>";
    for (const Line& line : lines)
        text += QByteArray("<STMTTRN><TRNTYPE>OTHER<DTPOSTED>") + line.date + "<TRNAMT>" + line.amount
            + "<FITID>" + line.fitID + "<NAME>" + line.name + "</STMTTRN>";
    return text + "</BANKTRANLIST></STMTRS>";
}

// Several statements may be passed joined together; they all go into one response, and the reader
// still has to tell them apart.
QByteArray ofxFile(const QByteArray& statements)
{
    return "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1><STMTTRNRS>" + statements
        + "</STMTTRNRS></BANKMSGSRSV1></OFX>";
}

class BankImport : public test::StoreFixture {
protected:
    void SetUp() override
    {
        // Set before the base SetUp(), so whatever that does already runs under the fixed time.
        // The time is UTC, which is why a batch is stamped 2024-03-20T09:30:00Z.
        DateUtil::setClockForTesting(
            [] { return QDateTime(QDate(2024, 3, 20), QTime(9, 30), QTimeZone::utc()); });
        StoreFixture::SetUp();
        // The name ends in the last four digits of account number 000123456789, which is what lets
        // a statement be guessed to belong here.
        checking = makeAccount("Checking 6789");
        savings = makeAccount("Savings");
        brokerage = makeAccount("Brokerage", "investment");
    }
    void TearDown() override
    {
        // Column mappings live in the application settings and not in the book, so they would
        // outlast the test. They go before the base TearDown(), as their key needs the store's
        // data path.
        for (const qint64 id : {checking, savings, brokerage})
            AppSettings::remove(csvMappingKey(store->dataPath(), id));
        StoreFixture::TearDown();
        DateUtil::setClockForTesting({});
    }

    // Opens a file written into the test folder, as the File menu does after the file panel.
    BankImportModel* open(const QString& name, const QByteArray& bytes, std::optional<qint64> viewed = {})
    {
        // A name used before is overwritten, so a test can open the same name with other contents.
        test::writeFile(path(name), bytes);
        openBankFile(*store, path(name), viewed);
        waitForBankFile();
        // Null means that no review is there, and error() then tells why. Otherwise the pointer
        // belongs to the store and must be fetched again after another open().
        return store->bankImport().get();
    }

    // Commits the review shown and waits for the writing, which a bulk import does beside the
    // window.
    void commit()
    {
        // A failed ASSERT leaves this helper and not the test that called it, so callers that
        // depend on the commit check its outcome themselves.
        ASSERT_NE(store->bankImport(), nullptr);
        // The store drops its review once an import is in; this reference keeps the model alive
        // while performBankImport() still works on it.
        const std::shared_ptr<BankImportModel> model = store->bankImport();
        performBankImport(*store, *model);
        waitForBankFile();
    }

    // Stands for an entry typed in by hand: it has no bank id and no batch, so a bank line of the
    // same amount near its date can match it. With "*" as cleared it counts as possibly entered
    // already instead. Returns the id of the new row.
    qint64 recorded(
        qint64 account, const QString& date, qint64 cents, const QString& payee, const QString& cleared = {})
    {
        return store->db()->run("INSERT INTO transactions(account_id, date, amount_cents, payee, category, "
                                "cleared) VALUES (?,?,?,?,?,?)",
            {account, date, cents, payee, QStringLiteral("Food"), cleared});
    }

    // Every stored row of the tables an import touches, for comparing whole books.
    QStringList books()
    {
        QStringList rows;
        // Ids are part of the text and the order is fixed, so a row deleted and written anew shows
        // as a change. Links, payee rules and saved mappings are not covered; tests that care
        // about them look separately.
        for (const char* query :
            {"SELECT id, account_id, date, check_no, payee, memo, amount_cents, cleared, category, tag, "
             "transfer_account, split_count, bank_id, import_batch FROM transactions ORDER BY id",
                "SELECT name, description, is_income, is_tax FROM categories ORDER BY name",
                "SELECT id, account_id, file_name, imported_at, txn_count FROM import_batches ORDER BY id"}) {
            rows += store->db()->query<QString>(query, {}, [](const Database::Row& row) {
                QStringList fields;
                for (int i = 0; i < row.columnCount(); ++i)
                    fields << row.text(i);
                return fields.join(u'|');
            });
        }
        return rows;
    }

    QString error() const { return store->errorMessage().value_or(QString()); }

    qint64 checking = 0;
    qint64 savings = 0;
    qint64 brokerage = 0;
};

// A statement of more lines than an import follows change by change: card lines of February 2024.
QByteArray bulkFile()
{
    std::vector<Line> lines;
    std::vector<QByteArray> texts;
    constexpr int count = 20050;
    // The lines borrow pointers into these texts, three for each line, so the vector has to stay
    // as it is until ofxStatement() has copied them at the end.
    texts.reserve(3 * count);
    for (int i = 0; i < count; ++i) {
        texts.push_back(QStringLiteral("202402%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toLatin1());
        texts.push_back(QByteArray::number(-(i % 500) - 1) + ".25");
        texts.push_back("F" + QByteArray::number(i));
        lines.push_back({texts[3 * i].constData(), texts[3 * i + 1].constData(), texts[3 * i + 2].constData(),
            i % 2 ? "POS CORNER BAKERY" : "CITY MARKET 7"});
    }
    return ofxFile(ofxStatement("121", "000123456789", lines));
}

// The first statement lists its lines out of day order. Rows are sorted by day, so CITY WATER of
// the 1st (A2) is row 0 and the bakery of the 5th (A1) is row 1 in the tests that use it.
const QByteArray twoStatements = ofxFile(
    ofxStatement("121", "000123456789",
        {{"20240305", "-12.50", "A1", "POS CORNER BAKERY 12"}, {"20240301", "-40.00", "A2", "CITY WATER"}})
    + ofxStatement("121", "55554444", {{"20240302", "250.00", "B1", "PAYROLL"}}));

} // namespace

// A NUL inside a bank text reads as a space: the whole payee is stored, not its part before it.
TEST_F(BankImport, ANulInsideATextIsReadAsASpaceAndNothingAfterItIsLost)
{
    // The length is given because a plain C string would end at the NUL: 24 bytes of header line
    // and 31 of data make 55.
    const QByteArray csv("Date,Description,Amount\n01/05/2024,Cof\0fee House,-4.50\n", 55);
    ASSERT_NE(open("nul.csv", csv, checking), nullptr) << error().toStdString();
    commit();
    EXPECT_EQ(store->db()->query<QString>("SELECT payee FROM transactions WHERE account_id = ?", {checking},
                  [](const Database::Row& row) { return row.text(0); }),
        QStringList {"Cof fee House"});
}

TEST_F(BankImport, DestinationsComeFromLinksViewedAccountsAndAccountNumbers)
{
    // Two statements: the viewed account is never used; the account number names Checking.
    BankImportModel* model = open("two.ofx", twoStatements, savings);
    ASSERT_NE(model, nullptr) << error().toStdString();
    // The number of the first statement ends in 6789, as the name of Checking does. Nothing ties
    // 55554444 to an account, so the second is left without one, although Savings was being
    // viewed.
    EXPECT_EQ(model->destinations(), (QList<std::optional<qint64>> {checking, std::nullopt}));
    EXPECT_EQ(model->destinationNotes(),
        (QStringList {"Guessed from the account number in the file. Check that it is right.", ""}));
    EXPECT_EQ(model->statements()[0].label(), "Account ending 6789");

    // A linked statement goes where it went before, even with another account in view.
    sql(QStringLiteral("INSERT INTO import_links(key, account_id) VALUES ('121|55554444', %1)")
            .arg(checking));
    model = open("one.qfx",
        ofxFile(ofxStatement("121", "55554444", {{"20240302", "250.00", "B1", "PAYROLL"}})), savings);
    // The link was made by hand to Checking while Savings is in view, so the two sources disagree
    // and the result shows which one wins.
    EXPECT_EQ(model->destinations(), (QList<std::optional<qint64>> {checking}));
    EXPECT_EQ(model->destinationNotes(), (QStringList {"Remembered from your last import of this account."}));

    // One unlinked statement goes to the viewed account.
    model = open(
        "one.qfx", ofxFile(ofxStatement("9", "1", {{"20240302", "250.00", "B1", "PAYROLL"}})), savings);
    EXPECT_EQ(model->destinations(), (QList<std::optional<qint64>> {savings}));
    EXPECT_EQ(
        model->destinationNotes(), (QStringList {"The account you were viewing. Check that it is right."}));

    // Investing accounts and accounts deleted since are not proposed.
    for (const qint64 viewed : {brokerage, qint64(9999)}) {
        // Brokerage exists but is an investment account, and no account has the id 9999. Either
        // way the viewed id must not be passed on as it is.
        model = open(
            "one.qfx", ofxFile(ofxStatement("9", "1", {{"20240302", "250.00", "B1", "PAYROLL"}})), viewed);
        EXPECT_EQ(model->destinations(), (QList<std::optional<qint64>> {std::nullopt})) << viewed;
    }
}

TEST_F(BankImport, ChoosingAnAccountClearsTheNoteAndClassifiesAgain)
{
    // The same day and amount as the PAYROLL line of the second statement, but under another
    // payee: the match rests on day and amount.
    const qint64 typed = recorded(savings, "2024-03-02", 25000, "Employer");
    BankImportModel* model = open("two.ofx", twoStatements);
    ASSERT_NE(model, nullptr);
    // Without an account there is nothing to compare the line with, so it starts as new.
    EXPECT_EQ(model->rows()[1][0].status.kind(), ImportStatus::Kind::newEntry);
    // This edit is meant to be lost: choosing an account builds the rows from the bank's lines
    // again, and the payee goes back to the proposed one.
    model->setPayee(1, 0, "Edited");
    model->setDestination(1, savings);
    // The note asked the user to check a guess. A choice of the user's own needs no such check.
    EXPECT_EQ(model->destinationNotes()[1], "");
    EXPECT_EQ(model->rows()[1][0].status, ImportStatus::match(typed, "“Employer” on 03/02/2024"));
    EXPECT_EQ(model->rows()[1][0].payee, "Payroll") << "the rows are built afresh";
}

namespace {

// Every field of the rows a review shows and an import writes, row by row.
std::vector<std::string> rowTexts(const ImportRows& rows)
{
    QStringList texts;
    for (const ImportRow& row : rows) {
        const ImportedTxn& line = row.source;
        // The id of the recorded row is included, so two classifications that match a line to
        // different entries with the same wording still compare as unequal.
        texts << QStringList {line.date, QString::number(line.cents), line.fitID, line.payee, row.payee,
            row.category, row.statusText(), QString::number(row.status.recordedID()),
            row.include ? "in" : "out", row.hint.text()}
                     .join(u'|');
    }
    return test::texts(texts);
}

} // namespace

// Another account chosen for a statement of a bulk import's size is classified beside the window:
// the statement keeps its account and rows, and cannot be imported, until the new rows are in,
// which are those the window's connection makes; a newer choice supersedes one under way, and a
// cancelled one leaves the statement as it was.
TEST_F(BankImport, ABulkStatementIsClassifiedAgainBesideTheWindowAsOnIt)
{
    recorded(savings, "2024-02-03", -325, "Bakery");
    recorded(savings, "2024-02-05", -525, "Market", "*");
    store->db()->run("INSERT INTO transactions(account_id, date, amount_cents, payee, bank_id) "
                     "VALUES (?, '2024-02-10', -1025, 'Imported', 'F9')",
        {savings});
    store->reload();
    BankImportModel* model = open("bulk.ofx", bulkFile(), checking);
    ASSERT_NE(model, nullptr);
    // Classifies on the window's connection with the model's own suggestions and rules, so the
    // account is the one thing that varies. What the work beside the window delivers is measured
    // against this.
    const auto classifiedFor = [&](std::optional<qint64> account) {
        return rowTexts(
            classifyImport(*store, model->statements()[0], account, model->suggestions(), model->rules()));
    };
    const std::vector<std::string> forChecking = rowTexts(model->rows()[0]);
    ASSERT_EQ(forChecking, classifiedFor(checking));

    model->setDestination(0, savings);
    const std::shared_ptr<BankFileWork> work = store->bankFileWork();
    ASSERT_NE(work, nullptr) << "returns while it classifies";
    EXPECT_EQ(work->again(), BankFileWork::Again::account);
    EXPECT_EQ(work->step(), BankFileWork::Step::reading);
    EXPECT_TRUE(model->isClassifying());
    // The model keeps two answers while the work runs: shownDestination() is the choice just made,
    // destinations() the account that the present rows were classified for. They agree again once
    // the new rows are in.
    EXPECT_EQ(model->shownDestination(0), savings);
    EXPECT_EQ(model->destinations()[0], checking);
    EXPECT_EQ(rowTexts(model->rows()[0]), forChecking);
    // Writing now would put rows classified for Checking into the book while Savings is shown, so
    // the call must do nothing: the store still holds the same work.
    performBankImport(*store, *model);
    EXPECT_EQ(store->bankFileWork(), work) << "nothing is imported while the rows are not in";
    waitForBankFile();
    EXPECT_FALSE(model->isClassifying());
    EXPECT_EQ(model->destinations()[0], savings);
    EXPECT_EQ(model->destinationNotes()[0], "");
    EXPECT_EQ(rowTexts(model->rows()[0]), classifiedFor(savings));
    // 41 lines of the file carry -3.25, but there is one open entry of that amount. An entry can
    // be claimed by a single line, so the count is 1.
    EXPECT_EQ(model->counts(0).matched, 1);
    EXPECT_GE(model->counts(0).skipped, 2) << "possible ones and one imported before";

    // The last choice wins; the one it superseded never lands.
    model->setDestination(0, checking);
    // Holding the old work keeps its address from being used again, so the comparison below can't
    // be fooled by a new work placed at the same spot.
    const std::shared_ptr<BankFileWork> superseded = store->bankFileWork();
    model->setDestination(0, std::nullopt);
    EXPECT_NE(store->bankFileWork(), superseded);
    EXPECT_EQ(model->shownDestination(0), std::nullopt);
    waitForBankFile();
    EXPECT_EQ(model->destinations()[0], std::nullopt);
    EXPECT_EQ(rowTexts(model->rows()[0]), classifiedFor(std::nullopt));

    // The book locked keeps the classification from its end until Cancel has been pressed.
    const std::vector<std::string> forNone = rowTexts(model->rows()[0]);
    store->db()->exec(QStringLiteral("BEGIN EXCLUSIVE;"));
    model->setDestination(0, savings);
    EXPECT_EQ(model->shownDestination(0), savings);
    // The cancel comes before the lock is released, so its result doesn't depend on how fast the
    // other thread is.
    cancelBankFileWork(*store);
    store->db()->exec(QStringLiteral("ROLLBACK;"));
    waitForBankFile();
    EXPECT_FALSE(model->isClassifying());
    // Falls back to no account, the last choice whose rows came in, and not to Checking, whose
    // work was superseded.
    EXPECT_EQ(model->shownDestination(0), std::nullopt);
    EXPECT_EQ(rowTexts(model->rows()[0]), forNone);
    EXPECT_EQ(error(), "");
}

// Another mapping of a CSV file of a bulk import's size is read and classified beside the window:
// the review keeps its mapping, lines and rows, and cannot be imported, until the new ones are in,
// which are those the window's connection makes; an account chosen meanwhile is classified with
// the new mapping, and a cancelled reading leaves the review as it was.
TEST_F(BankImport, ABulkCsvFileIsReadAgainUnderAnotherMappingBesideTheWindowAsOnIt)
{
    QByteArray csv = "Date,Description,Amount,Note\n";
    constexpr int count = 20050;
    for (int i = 0; i < count; ++i)
        csv += QStringLiteral("02/%1/2024,%2,-%3.25,note %4\n")
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(i % 2 ? "POS CORNER BAKERY" : "CITY MARKET 7")
                   .arg(i % 500 + 1)
                   .arg(i % 3)
                   .toLatin1();
    // February has no 30th day, so this line can't be read. It gives the skipped count a known
    // value of 1 under a mapping that fits the file.
    csv += "02/30/2024,Unreadable day,-1.00,x\n";
    recorded(savings, "2024-02-03", -325, "Bakery");
    BankImportModel* model = open("bulk.csv", csv, checking);
    ASSERT_NE(model, nullptr) << error().toStdString();
    const CSVMapping before = model->mapping();
    // The guess must have taken Note as the memo column; without that, removing the memo below
    // would change nothing and start no new reading.
    ASSERT_EQ(before.memoCol, 3);
    const std::vector<std::string> rowsBefore = rowTexts(model->rows()[0]);

    // What the window's connection reads under a mapping, for an account.
    const auto readOnWindow = [&](const CSVMapping& mapping, std::optional<qint64> account) {
        // Builds a review by hand from the same bytes, with one destination and the model's
        // suggestions and rules, and lets applyMapping() fill in rows and skipped lines on the
        // window's connection.
        BankReview review;
        review.csv = CsvFile(CSVParser::parse(csv));
        review.mapping = mapping;
        review.destinations = {account};
        review.suggestions = model->suggestions();
        review.rules = model->rules();
        applyMapping(review, store->db());
        return std::pair(rowTexts(review.rows[0]), review.skippedRows);
    };

    // A column number of -1 means that the file has no such column, so the notes are no longer
    // read.
    CSVMapping withoutNotes = before;
    withoutNotes.memoCol = -1;
    model->setMapping(withoutNotes);
    const std::shared_ptr<BankFileWork> work = store->bankFileWork();
    ASSERT_NE(work, nullptr) << "returns while it reads";
    EXPECT_EQ(work->again(), BankFileWork::Again::columns);
    EXPECT_TRUE(model->isClassifying());
    EXPECT_EQ(model->shownMapping(), withoutNotes);
    EXPECT_EQ(model->mapping(), before);
    EXPECT_EQ(rowTexts(model->rows()[0]), rowsBefore);
    performBankImport(*store, *model);
    EXPECT_EQ(store->bankFileWork(), work) << "nothing is imported while the rows are not in";
    waitForBankFile();
    EXPECT_FALSE(model->isClassifying());
    EXPECT_EQ(model->mapping(), withoutNotes);
    EXPECT_EQ(model->statements()[0].txns.size(), count);
    EXPECT_EQ(model->statements()[0].txns.memo(0), "");
    // The rows must refer to the lines of the new reading. Rows still tied to the earlier lines
    // would show memos that the statement no longer has.
    EXPECT_EQ(model->rows()[0].lines(), model->statements()[0].txns);
    EXPECT_EQ(std::pair(rowTexts(model->rows()[0]), model->skippedRows()), readOnWindow(withoutNotes, checking));
    EXPECT_EQ(model->skippedRows(), 1);
    EXPECT_EQ(model->destinationNotes()[0], "The account you were viewing. Check that it is right.")
        << "the account was not chosen again";

    // An account chosen while the file is read again is classified with the new mapping.
    CSVMapping flipped = withoutNotes;
    flipped.flipSign = true;
    model->setMapping(flipped);
    // This comes while the new mapping is still being read. The choice of account must carry the
    // pending mapping along; starting from the mapping in force would lose the reversed sign.
    model->setDestination(0, savings);
    EXPECT_EQ(model->shownMapping(), flipped);
    EXPECT_EQ(model->shownDestination(0), savings);
    waitForBankFile();
    EXPECT_EQ(model->mapping(), flipped);
    EXPECT_EQ(model->destinations()[0], savings);
    EXPECT_EQ(model->destinationNotes()[0], "");
    EXPECT_EQ(rowTexts(model->rows()[0]), readOnWindow(flipped, savings).first);

    // The book locked keeps the reading from its end until Cancel has been pressed.
    const std::vector<std::string> rowsFlipped = rowTexts(model->rows()[0]);
    store->db()->exec(QStringLiteral("BEGIN EXCLUSIVE;"));
    model->setMapping(before);
    EXPECT_EQ(model->shownMapping(), before);
    cancelBankFileWork(*store);
    store->db()->exec(QStringLiteral("ROLLBACK;"));
    waitForBankFile();
    EXPECT_FALSE(model->isClassifying());
    // The reading that was cancelled asked for the first mapping; the one shown goes back to the
    // last that was read in full.
    EXPECT_EQ(model->shownMapping(), flipped);
    EXPECT_EQ(rowTexts(model->rows()[0]), rowsFlipped);
    EXPECT_EQ(error(), "");

    // Columns that read none of the lines: the next choice still reads the whole file beside.
    CSVMapping noDays = flipped;
    // Column 1 holds the description, which is no date, so no line can be read.
    noDays.dateCol = 1;
    model->setMapping(noDays);
    waitForBankFile();
    ASSERT_EQ(model->statements()[0].txns.size(), 0);
    // The 20050 good lines and the one of 30 February are all skipped; the header line doesn't
    // count.
    EXPECT_EQ(model->skippedRows(), count + 1);
    model->setMapping(flipped);
    // The review holds no lines at this point, so its line count would call this a small file. The
    // choice to read beside the window has to rest on the size of the file itself.
    EXPECT_NE(store->bankFileWork(), nullptr);
    waitForBankFile();
    EXPECT_EQ(rowTexts(model->rows()[0]), rowsFlipped);

    // The import writes the lines as last read: money in under the reversed sign, no memo.
    commit();
    ASSERT_EQ(store->bankImport(), nullptr) << error().toStdString();
    // Day, text and amount repeat every 3500 lines, the least common multiple of 28 and 500, and
    // such equal lines must all be written. The recorded entry of -325 stays out of the count,
    // being negative and without a bank id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE account_id = %1 AND bank_id <> '' "
                                    "AND amount_cents > 0 AND memo = ''")
                  .arg(savings)),
        count);
}

// The rows of one bank text share its proposal: an edit of one of them is its own, and a copy of
// the rows taken before (as a commit takes them) keeps what it had.
TEST_F(BankImport, AnEditOfARowLeavesTheRowsSharingItsTextsAsTheyWere)
{
    BankImportModel* model = open("bakery.ofx",
        ofxFile(ofxStatement("121", "000123456789",
            {{"20240301", "-1.00", "A1", "POS CORNER BAKERY 12"}, {"20240302", "-2.00", "A2", "POS CORNER BAKERY 12"},
                {"20240303", "-3.00", "A3", "POS CORNER BAKERY 12"}})));
    ASSERT_NE(model, nullptr);
    const QString proposed = model->rows()[0][0].payee;
    const QString category = model->rows()[0][0].category;
    // Taken before the edits, as a commit takes its rows. The copy may share memory with the
    // model, so an edit has to detach what it changes.
    const QList<ImportRows> before = model->rows();

    // One edit of a different field in each of the three rows, so a change that spreads through
    // the shared proposal shows up in a neighbour.
    model->setPayee(0, 0, "Bakery");
    model->setCategory(0, 1, "Food:Bread");
    model->setInclude(0, 2, false);

    const ImportRows& rows = model->rows()[0];
    EXPECT_EQ(rows[0].payee, "Bakery");
    EXPECT_EQ(rows[0].category, category);
    EXPECT_EQ(rows[1].payee, proposed);
    EXPECT_EQ(rows[1].category, "Food:Bread");
    EXPECT_EQ(rows[2].payee, proposed);
    EXPECT_EQ(rows[2].category, category);
    EXPECT_FALSE(rows[2].include);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        // Edits change what will be written, not what the bank sent: the source text is still
        // needed to learn a payee rule from it.
        EXPECT_EQ(rows[row].source.payee, "POS CORNER BAKERY 12") << row;
        EXPECT_EQ(before[0][row].payee, proposed) << row;
        EXPECT_EQ(before[0][row].category, category) << row;
        EXPECT_TRUE(before[0][row].include) << row;
    }
}

TEST_F(BankImport, CountsSelectionAndSelectAll)
{
    // Same day and amount as A1 but cleared, so A1 becomes a possible duplicate: not selected at
    // first, though the user may still select it.
    recorded(checking, "2024-03-05", -1250, "Corner Bakery", "*");
    // Carries the bank id A2 with another day and amount. The id alone is enough to make the line
    // a duplicate.
    sql(QStringLiteral(
        "INSERT INTO transactions(account_id, date, amount_cents, bank_id) VALUES (%1, '2024-01-01', "
        "1, 'A2')")
            .arg(checking));
    BankImportModel* model = open("two.ofx", twoStatements);
    ASSERT_NE(model, nullptr);
    // Statement 0: A2 is a duplicate, A1 possibly entered already.
    EXPECT_EQ(model->counts(0), (BankImportModel::Counts {0, 0, 2}));
    EXPECT_EQ(model->counts(1), (BankImportModel::Counts {1, 0, 0}));
    // An index past the last statement gives zero counts and must not read out of range.
    EXPECT_EQ(model->counts(7), (BankImportModel::Counts {}));
    EXPECT_EQ(model->selectedCount(), 0) << "the second statement has no account";

    model->setAll(true);
    // Of the first statement's two lines, A1 can be selected and A2 can't. The second statement
    // adds nothing while it has no account.
    EXPECT_EQ(model->selectedCount(), 1) << "duplicates are never selected";
    model->setInclude(0, 0, true);
    // The duplicate refuses to be included even when asked for by itself, not just through
    // setAll().
    EXPECT_EQ(model->rows()[0][0].include, false) << "A2 sorts first by day and is the duplicate";
    model->setCurrent(1);
    model->setAll(false);
    EXPECT_FALSE(model->rows()[1][0].include);
    EXPECT_TRUE(model->rows()[0][1].include) << "Select None touches the shown statement only";
    // Choosing an account classifies the statement again, which selects its new line afresh
    // although it had just been deselected. Together with A1 that makes 2.
    model->setDestination(1, savings);
    EXPECT_EQ(model->selectedCount(), 2);
}

TEST_F(BankImport, CsvFilesStartFromTheSavedMappingOfTheViewedAccount)
{
    // The second line has no number as its amount, so it is skipped and one row remains.
    const QByteArray csv = "Date,Description,Amount\n03/05/2024,Corner Bakery,-12.50\n03/06/2024,Water,x\n";
    BankImportModel* model = open("export.csv", csv);
    ASSERT_NE(model, nullptr) << error().toStdString();
    EXPECT_TRUE(model->isCSV());
    EXPECT_EQ(model->destinations(), (QList<std::optional<qint64>> {std::nullopt}));
    EXPECT_EQ(model->destinationNotes(), (QStringList {""}));
    EXPECT_EQ(model->mapping(), (CSVMapping {true, 0, 1, -1, 2, -1, -1, -1, "MM/dd/yyyy", false}));
    EXPECT_EQ(model->currentRows().size(), 1);
    EXPECT_EQ(model->skippedRows(), 1);
    EXPECT_EQ(model->headerTitles(),
        (QList<BankImportModel::HeaderTitle> {{0, "Date"}, {1, "Description"}, {2, "Amount"}}));

    CSVMapping saved = model->mapping();
    saved.flipSign = true;
    // The first row of the file is saved with the mapping, so that a later file can be checked for
    // the same titles before the mapping is used on it.
    saveCSVMapping(SavedCSVMapping::of(saved, model->csvFirstRow()), store->dataPath(), checking);
    model = open("export.csv", csv, checking);
    EXPECT_EQ(model->destinations(), (QList<std::optional<qint64>> {checking}));
    EXPECT_EQ(model->mapping(), saved);
    // The file says -12.50; the saved mapping reverses the sign, which gives 1250 cents. A fresh
    // guess would have given -1250.
    EXPECT_EQ(model->currentRows()[0].source.cents, 1250);

    // Reading again under another mapping; choosing an account keeps the mapping in use.
    CSVMapping changed = model->mapping();
    changed.hasHeader = false;
    model->setMapping(changed);
    // With no header, the title row is read as a transaction and fails for want of a date. With
    // the line whose amount is x that makes two.
    EXPECT_EQ(model->skippedRows(), 2);
    EXPECT_EQ(model->headerTitles(),
        (QList<BankImportModel::HeaderTitle> {{0, "Column 1"}, {1, "Column 2"}, {2, "Column 3"}}));
    // A mapping is looked up for the account when the file is opened. Choosing another account
    // later must not undo the columns the user has set meanwhile.
    model->setDestination(0, savings);
    EXPECT_EQ(model->mapping(), changed);
}

TEST_F(BankImport, CommittingWritesBatchesLinksCategoriesAndLearnedPayees)
{
    // Two days later than the bank's line A2 of 1 March, and still near enough to be its match.
    const qint64 typed = recorded(checking, "2024-03-03", -4000, "Water bill");
    BankImportModel* model = open("march.qfx", twoStatements);
    ASSERT_NE(model, nullptr);
    model->setDestination(1, savings);
    // The spaces and the tab around the edited texts must be gone from what is written, and from
    // the category that is created.
    model->setPayee(0, 1, "  Corner Bakery\t");
    model->setCategory(0, 1, " Food:Bread ");
    commit();

    EXPECT_EQ(store->bankImport(), nullptr);
    // Bakery and payroll are new, and the water bill was there already. The message sums up both
    // statements.
    EXPECT_EQ(store->statusMessage(),
        "Imported 2 new transactions and matched 1 you had already entered. They are marked not cleared.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_batches"), 2);
    // The first batch counts its matched line along with its new one, so the figure is 2 although
    // one row was added.
    EXPECT_EQ(scalar("SELECT txn_count FROM import_batches ORDER BY id LIMIT 1"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_batches WHERE imported_at = '2024-03-20T09:30:00Z'"), 2);
    EXPECT_EQ(scalar("SELECT account_id FROM import_links WHERE key = '121|000123456789'"), checking);
    EXPECT_EQ(scalar("SELECT account_id FROM import_links WHERE key = '121|55554444'"), savings);
    // Using Food:Bread needs its parent Food in the category list as well.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name IN ('Food', 'Food:Bread')"), 2);

    const QStringList bakery = store->db()->query<QString>(
        "SELECT payee || '|' || category || '|' || memo || '|' || cleared || '|' || bank_id || '|' || "
        "(import_batch > 0) FROM transactions WHERE amount_cents = -1250",
        {}, [](const Database::Row& row) { return row.text(0); });
    // A row that an import brings in has its batch number as a positive value. The empty parts
    // between the bars are memo and cleared mark.
    EXPECT_EQ(bakery, QStringList {"Corner Bakery|Food:Bread|||A1|1"});
    // A matched entry gets the bank id and the batch number with a minus sign, which is how an
    // undo tells it from an imported row. Its payee stays as typed.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT import_batch < 0 AND bank_id = 'A2' AND payee = 'Water bill' FROM "
                              "transactions WHERE id = %1")
                   .arg(typed)),
        1)
        << "a match only gets the link";
    // The key comes from the bank's text, POS CORNER BAKERY 12, without its prefix and number, and
    // not from the payee the user typed.
    EXPECT_EQ(payeeRules(*store).value("CORNER BAKERY").category, "Food:Bread");
}

// The writing works out a text the lines share once, and a payee key once per bank text: what is
// written is still what each line says, a bank id beyond ASCII is kept as read, and the rule of a
// key that two bank texts share ends with the last line's payee and last category given.
TEST_F(BankImport, LinesSharingTextsAndKeysWriteWhatEachLineSays)
{
    // The first id is the UTF-8 form of Ü followed by 1. The literal is split because a
    // hexadecimal escape would otherwise take the 1 as another of its digits.
    BankImportModel* model = open("shared.qfx",
        ofxFile(ofxStatement("121", "000123456789",
            {{"20240301", "-1.00", "\xc3\x9c" "1", "POS GROCERY MART 12"}, {"20240302", "-2.00", "B2", "GROCERY MART #7"},
                {"20240302", "-3.00", "C3", "POS GROCERY MART 12"}, {"20240303", "-4.00", "D4", "CITY WATER"}})),
        checking);
    ASSERT_NE(model, nullptr);
    // value() returns a copy, which the reference keeps alive, so these are the rows as they were
    // before the two edits below.
    const ImportRows& rows = model->rows().value(0);
    ASSERT_EQ(rows.size(), 4);
    model->setPayee(0, 1, "Mart Two");
    model->setCategory(0, 1, "Food:Produce");
    // Row 2 is the last line with the key GROCERY MART and isn't edited. Its proposed payee is
    // therefore the one the rule should end with.
    const QString lastPayee = rows.payee(2);
    const QString firstBankID = rows.lines().fitID(rows.line(0));
    ASSERT_EQ(firstBankID, QStringLiteral("\u00dc1"));
    // Makes sure that the file really takes the path for ids beyond ASCII; otherwise the check of
    // the written id would prove little.
    ASSERT_FALSE(rows.lines().fitIDsAscii());
    commit();
    ASSERT_EQ(store->bankImport(), nullptr) << error().toStdString();

    const QStringList written = store->db()->query<QString>(
        "SELECT date || '|' || bank_id || '|' || payee || '|' || category || '|' || amount_cents FROM "
        "transactions WHERE import_batch > 0 ORDER BY id",
        {}, [](const Database::Row& row) { return row.text(0); });
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written[0].section(u'|', 0, 1), "2024-03-01|" + firstBankID);
    EXPECT_EQ(written[1], "2024-03-02|B2|Mart Two|Food:Produce|-200");
    EXPECT_EQ(written[2].section(u'|', 0, 2), "2024-03-02|C3|" + lastPayee);
    EXPECT_EQ(written[3].section(u'|', 0, 1), "2024-03-03|D4");
    const PayeeRule mart = payeeRules(*store).value("GROCERY MART");
    // Row 1 teaches Mart Two with Food:Produce, then row 2 teaches its own payee without a
    // category. The later payee replaces the earlier one, while a missing category leaves the one
    // already learnt.
    EXPECT_EQ(mart.payee, lastPayee);
    EXPECT_EQ(mart.category, "Food:Produce");
    EXPECT_TRUE(payeeRules(*store).contains("CITY WATER"));
}

// So many lines that the connection's change logs stop following the import: what was read
// before is read again whole, and every figure is as a fresh read gives it.
TEST_F(BankImport, ABankFileOfManyLinesLeavesBalancesAndRegistersAsAFreshReadGivesThem)
{
    // A bulk line can't match this entry: their amounts all end in .25, and this one is -40.00.
    recorded(checking, "2024-03-01", -4000, "Water bill");
    const RegisterSource source {.accountID = checking};
    const RegisterFilters filters = RegisterFilters::initial();
    RegisterBalances balances;
    // The load and the balances belong together. The later calls bring both up to date from this
    // state, so it is taken before the import.
    const RegisterLoad before = loadRegister(*store, source, filters, balances);

    ASSERT_NE(open("year.ofx", bulkFile(), checking), nullptr);
    commit();
    ASSERT_EQ(store->bankImport(), nullptr) << error().toStdString();

    // The balance the store shows and the register shown before, brought up to date, are what a
    // fresh read of the file gives; the register cannot follow such a change row by row.
    const auto expectAsFreshlyRead = [&](const RegisterLoad& shownBefore) {
        const qint64 sum = scalar(
            QStringLiteral("SELECT SUM(amount_cents) FROM transactions WHERE account_id = %1").arg(checking));
        const auto account = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
            [&](const Account& a) { return a.id == checking; });
        EXPECT_TRUE(account != store->accounts().cend() && account->balanceCents == sum);
        // patchRegister() gets a copy of the balances, so a failed attempt can't touch the ones
        // that refreshRegister() starts from.
        RegisterBalances kept = balances;
        // No result means that the changes can't be followed row by row, which is what sends the
        // refresh to a full reading.
        EXPECT_FALSE(patchRegister(*store, source, filters, kept, shownBefore).has_value());
        RegisterLoad refreshed = refreshRegister(*store, source, filters, balances, shownBefore);
        RegisterBalances freshBalances;
        EXPECT_EQ(
            refreshed.rows.toList(), loadRegister(*store, source, filters, freshBalances).rows.toList());
        EXPECT_EQ(balances.byID, freshBalances.byID);
        return refreshed;
    };
    const RegisterLoad shown = expectAsFreshlyRead(before);
    // 20050 lines carry two different bank texts, so two rules are learnt and not one for each
    // line.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM payee_rules"), 2);

    // The logs follow the next small change again.
    recorded(checking, "2024-03-02", -100, "Kiosk");
    store->reload();
    std::optional<RegisterLoad> patched = patchRegister(*store, source, filters, balances, shown);
    // One added row is few enough to follow, so the patch must succeed again. If it failed here,
    // the register would go on being read whole after small changes too.
    ASSERT_TRUE(patched.has_value());

    // Its undo removes as many lines, and is read again whole the same way.
    prompts.answerAlert(0);
    undoLastBankImport(*store);
    waitForBankFile();
    ASSERT_EQ(store->statusMessage(), "Import of year.ofx undone.") << error().toStdString();
    // What remains are the two entries recorded by hand, the water bill and the kiosk.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE account_id = %1").arg(checking)), 2);
    // Starts from the patched load, because the balances were moved on together with it; the load
    // from before the kiosk would no longer fit them.
    expectAsFreshlyRead(*patched);
}

// A bulk import takes seconds to write, so it is written beside the window: the call returns at
// once, with the writing's progress standing in for the review. Stopped or failing, it leaves the
// book as it was and the review as the user left it; else it ends as a commit on the window does.
TEST_F(BankImport, ABulkImportIsWrittenBesideTheWindowAndEndsInTheBookOrLeavesItAsItWas)
{
    recorded(checking, "2024-02-03", -325, "Bakery");
    BankImportModel* model = open("bulk.ofx", bulkFile(), checking);
    ASSERT_NE(model, nullptr);
    // An edit that a fresh reading of the file would not give. Finding it after a failed writing
    // shows that the review itself was kept.
    model->setPayee(0, 0, QStringLiteral("My Market"));
    const BankImportModel::Counts counts = model->counts(0);
    const QStringList before = books();

    enum class End { stopped, failed, written };
    // The order matters: stopped and failed must leave book and review as they were for the next
    // round, and the written import ends the review.
    for (const End end : {End::stopped, End::failed, End::written}) {
        SCOPED_TRACE(int(end));
        // A reader of the file keeps the writing from committing until it is let go, so that the
        // stop comes before the end whatever the machine's speed.
        std::optional<Database> reader;
        if (end == End::stopped) {
            reader.emplace(store->dataPath());
            reader->exec(QStringLiteral("BEGIN; SELECT COUNT(*) FROM transactions;"));
        }
        // The database itself refuses the row that remembers the account, so whatever the import
        // has written by then must be rolled back with it.
        if (end == End::failed)
            sql("CREATE TRIGGER refuse BEFORE INSERT ON import_links BEGIN SELECT RAISE(ABORT, 'disk says no'); END");

        performBankImport(*store, *model);
        const std::shared_ptr<BankFileWork> work = store->bankFileWork();
        ASSERT_NE(work, nullptr);
        EXPECT_EQ(work->step(), BankFileWork::Step::writing);
        EXPECT_TRUE(store->isImporting());
        EXPECT_EQ(store->bankImport().get(), model) << "the review stays until the import is in";
        // The second call comes while the first is still writing. A second work would write the
        // same lines twice.
        performBankImport(*store, *model);
        EXPECT_EQ(store->bankFileWork(), work) << "one import at a time";

        if (end == End::stopped)
            cancelBankFileWork(*store);
        waitForBankFile();
        // Released after the wait, so a stopped writing has to give up while the reader still
        // holds it back.
        reader.reset();
        EXPECT_FALSE(store->isImporting());
        if (end == End::failed)
            sql("DROP TRIGGER refuse");

        if (end != End::written) {
            EXPECT_EQ(books(), before);
            EXPECT_EQ(store->bankImport().get(), model);
            EXPECT_EQ(model->rows()[0][0].payee, "My Market");
            // A failure passes on the database's own words, while a stop was the user's wish and
            // gives no message.
            EXPECT_EQ(error(), end == End::failed ? "The import was not saved. disk says no" : "");
            store->setErrorMessage(std::nullopt);
            continue;
        }
        EXPECT_EQ(store->bankImport(), nullptr) << error().toStdString();
        // The counts were taken before the first attempt; reaching the same figures shows that the
        // two abandoned rounds changed no classification.
        EXPECT_EQ(store->statusMessage(),
            QStringLiteral("Imported %1 new transactions and matched %2 you had already entered. They are "
                           "marked not cleared.")
                .arg(counts.fresh)
                .arg(counts.matched));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE payee = 'My Market'"), 1);
        EXPECT_EQ(scalar("SELECT txn_count FROM import_batches"), counts.fresh + counts.matched);
        const auto account = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
            [&](const Account& a) { return a.id == checking; });
        ASSERT_NE(account, store->accounts().cend());
        // The store's balance must be brought up to date by the end of the import itself, as the
        // test doesn't reload.
        EXPECT_EQ(account->balanceCents,
            scalar(QStringLiteral("SELECT SUM(amount_cents) FROM transactions WHERE account_id = %1").arg(checking)));
    }

    // Taking it back runs beside the window as well; stopped, it leaves the import in the book.
    const QStringList imported = books();
    // The stopped undo goes first, as a completed one leaves no batch to take back.
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop);
        std::optional<Database> reader;
        if (stop) {
            reader.emplace(store->dataPath());
            reader->exec(QStringLiteral("BEGIN; SELECT COUNT(*) FROM transactions;"));
        }
        // Answers the question that the undo is about to ask; 0 is the first button, Undo Import.
        prompts.answerAlert(0);
        undoLastBankImport(*store);
        ASSERT_NE(store->bankFileWork(), nullptr);
        EXPECT_EQ(store->bankFileWork()->step(), BankFileWork::Step::undoing);
        if (stop)
            cancelBankFileWork(*store);
        waitForBankFile();
        reader.reset();
        EXPECT_EQ(error(), "");
        if (stop)
            EXPECT_EQ(books(), imported);
    }
    // The entry that the import had matched loses its link but is not removed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 1) << "the one typed in stays";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_batches"), 0);
    EXPECT_EQ(store->statusMessage(), "Import of bulk.ofx undone.");
}

TEST_F(BankImport, StatusTextsCountTheirLines)
{
    BankImportModel* model
        = open("one.qfx", ofxFile(ofxStatement("9", "1", {{"20240302", "250.00", "B1", "PAY"}})), checking);
    ASSERT_NE(model, nullptr);
    // The same file is opened again below, so this first commit is what makes its line a
    // duplicate.
    commit();
    EXPECT_EQ(store->statusMessage(), "Imported 1 new transaction. They are marked not cleared.");

    model = open("one.qfx", ofxFile(ofxStatement("9", "1", {{"20240302", "250.00", "B1", "PAY"}})), checking);
    EXPECT_EQ(model->counts(0), (BankImportModel::Counts {0, 0, 1})) << "the same file again is a duplicate";
    commit();
    // An import with nothing selected still ends in the normal way, with a count of 0 and the
    // plural form.
    EXPECT_EQ(store->statusMessage(), "Imported 0 new transactions. They are marked not cleared.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_batches"), 1)
        << "a statement with nothing selected gets no batch";
}

TEST_F(BankImport, TwoStatementsClaimingOneRecordedRowLoseNoLine)
{
    // Both statements below hold a line of this day and amount, and both are sent to Checking.
    // They are classified separately, so the review shows two matches for one entry.
    const qint64 typed = recorded(checking, "2024-03-02", -500, "Coffee");
    BankImportModel* model = open("double.ofx",
        ofxFile(ofxStatement("1", "111", {{"20240302", "-5", "X1", "COFFEE"}})
            + ofxStatement("1", "222", {{"20240302", "-5", "Y1", "COFFEE"}})));
    ASSERT_NE(model, nullptr);
    model->setDestination(0, checking);
    model->setDestination(1, checking);
    ASSERT_EQ(model->rows()[0][0].status.kind(), ImportStatus::Kind::match);
    ASSERT_EQ(model->rows()[1][0].status.kind(), ImportStatus::Kind::match);
    commit();
    EXPECT_EQ(store->statusMessage(),
        "Imported 1 new transaction and matched 1 you had already entered. They are marked not cleared.");
    // The first statement takes the entry. By the time the second is written the entry is no
    // longer free, so its line is added as new and not dropped.
    EXPECT_EQ(scalar(QStringLiteral("SELECT bank_id = 'X1' FROM transactions WHERE id = %1").arg(typed)), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE bank_id = 'Y1' AND import_batch > 0"), 1);
}

TEST_F(BankImport, AFailedCommitLeavesNoTraceAndKeepsTheReview)
{
    // Two statements with an account each, so that the failure on the second comes when the first
    // has its share written: both must be in one transaction.
    BankImportModel* model = open("two.ofx", twoStatements);
    ASSERT_NE(model, nullptr);
    model->setDestination(1, savings);
    const QStringList before = books();
    // The last statement of the import fails.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON import_links WHEN NEW.key = '121|55554444' "
        "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    commit();
    EXPECT_EQ(error(), "The import was not saved. disk says no");
    EXPECT_EQ(books(), before);
    // The same model, so the user can try again without reading the file and choosing the accounts
    // anew.
    EXPECT_EQ(store->bankImport().get(), model);
    // books() doesn't cover the links, and the first statement's link was accepted by the trigger,
    // so its rollback is checked here.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_links"), 0);
    EXPECT_EQ(savedCSVMapping(store->dataPath(), checking), std::nullopt);
}

// The payee rules a commit leaves are those its written lines leave learnt one by one, in the
// order they are written: lines sharing a text share its key, edited rows teach their edits.
TEST_F(BankImport, ACommitLearnsWhatItsLinesTeachOneByOne)
{
    // The first two texts share the key GROCERY MART, and the fourth has no letters at all to make
    // a payee name from.
    const char* texts[] = {"POS GROCERY MART 12", "GROCERY MART 99", "BLUE BOTTLE 1", "12 - 34", "CITY WATER"};
    QByteArray csv = "Date,Description,Amount,Note\n";
    // 40 lines on nine days, with the texts taken in the order 0, 2, 4, 1, 3. Rows are sorted by
    // day, so the order of writing differs from that of the file, and the lines of one text lie
    // apart.
    for (int i = 0; i < 40; ++i)
        csv += QStringLiteral("03/%1/2024,%2,-%3.00,%4\n")
                   .arg(1 + i % 9, 2, 10, QLatin1Char('0'))
                   .arg(texts[(i * 7) % 5])
                   .arg(i + 1)
                   .arg(texts[i % 5])
                   .toLatin1();
    // A rule that exists already, so the commit has to update one as well as add new ones.
    sql("INSERT INTO payee_rules(pattern, payee, category, updated) VALUES ('CITY WATER', 'Water', 'Bills', "
        "'2020-01-01')");
    BankImportModel* model = open("rules.csv", csv, checking);
    ASSERT_NE(model, nullptr) << error().toStdString();
    model->setPayee(0, 3, " Corner Grocer ");
    model->setCategory(0, 3, "Food:Groceries");
    model->setCategory(0, 5, "Coffee");
    // A row left out of the import must teach nothing, and so 39 lessons remain of 40 lines.
    model->setInclude(0, 7, false);
    struct Lesson {
        QString text;
        QString payee;
        QString category;
    };
    // Collected before the commit, since the review with its edits is gone afterwards.
    std::vector<Lesson> written;
    for (const ImportRow& row : model->currentRows())
        if (row.isWritten())
            written.push_back({row.source.payee, row.payee, row.category});
    ASSERT_EQ(written.size(), 39u);
    const auto rules = [&] {
        // Ordering by rowid compares the order in which rules were added too, not just their
        // contents.
        return store->db()->query<QString>(
            "SELECT pattern || '|' || payee || '|' || category FROM payee_rules ORDER BY rowid", {},
            [](const Database::Row& row) { return row.text(0); });
    };

    commit();
    ASSERT_EQ(store->bankImport(), nullptr) << error().toStdString();
    const QStringList learnt = rules();
    // Goes back to the state before the commit, so learnPayee() replays the lessons from the same
    // starting point.
    sql("DELETE FROM payee_rules; INSERT INTO payee_rules(pattern, payee, category, updated) VALUES "
        "('CITY WATER', 'Water', 'Bills', '2020-01-01')");
    for (const Lesson& lesson : written)
        learnPayee(*store, lesson.text, lesson.payee, lesson.category);
    EXPECT_EQ(learnt, rules());
    // Grocery, Blue Bottle and water give three rules at least. The bound leaves open what the
    // text without letters teaches.
    EXPECT_GE(learnt.size(), 3);
}

TEST_F(BankImport, CsvCommitsRememberTheMappingForTheAccount)
{
    BankImportModel* model
        = open("export.csv", "Date,Description,Amount\n03/05/2024,Bakery,-12.50\n", checking);
    ASSERT_NE(model, nullptr);
    CSVMapping mapping = model->mapping();
    // Uses the description as the memo too, which differs from the guess, so the saved mapping
    // can't be confused with one.
    mapping.memoCol = 1;
    model->setMapping(mapping);
    commit();
    // The titles are stored beside the columns, as they decide whether a later file has the same
    // layout.
    EXPECT_EQ(savedCSVMapping(store->dataPath(), checking),
        (SavedCSVMapping {mapping, {"Date", "Description", "Amount"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_links"), 0) << "CSV statements have no key";
}

TEST_F(BankImport, ARememberedMappingIsUsedOnlyForTheLayoutItWasMadeFor)
{
    // Money out and money in, with a column the user chose as the memo.
    const QByteArray sides = "Date,Description,Debits,Credits,Balance\n01/05/2024,Grocer,18.75,,981.25\n"
                             "01/06/2024,Salary,,1500.00,2481.25\n";
    BankImportModel* model = open("sides.csv", sides, checking);
    ASSERT_NE(model, nullptr) << error().toStdString();
    CSVMapping chosen = model->mapping();
    // Two amount columns, one for money out and one for money in, are recognised by their titles;
    // the balance is not taken for an amount.
    EXPECT_EQ(chosen.debitCol, 2);
    EXPECT_EQ(chosen.creditCol, 3);
    chosen.memoCol = 4;
    model->setMapping(chosen);
    commit();

    // Another layout is guessed afresh: the salary stays a deposit.
    const QByteArray plain
        = "Date,Description,Amount\n01/07/2024,Salary,1500.00\n01/08/2024,Cafe,-3.50\n01/09/2024,Rent,-500.00\n";
    model = open("plain.csv", plain, checking);
    ASSERT_NE(model, nullptr);
    // The saved columns would read column 2 as money out, and a salary of 1500.00 would become
    // -150000 cents. The titles differ, so they are not used.
    EXPECT_EQ(model->mapping(), CSVMapping::guess(CSVParser::parse(plain)));
    EXPECT_EQ(model->skippedRows(), 0);
    QList<qint64> cents;
    for (qsizetype row = 0; row < model->currentRows().size(); ++row)
        cents << model->currentRows()[row].source.cents;
    // Sorted by value, because this check is about signs and amounts and not about the order of
    // rows.
    std::sort(cents.begin(), cents.end());
    EXPECT_EQ(cents, (QList<qint64> {-50000, -350, 150000}));

    // The same layout again gets the user's columns; titles are compared without their spaces.
    model = open("sides-again.csv", QByteArray(sides).replace("Debits,", " Debits ,"), checking);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->mapping(), chosen);

    // Another data file's account of the same id has no mapping of its own.
    EXPECT_NE(csvMappingKey(store->dataPath(), checking), csvMappingKey(path("other.vsm"), checking));
    EXPECT_EQ(savedCSVMapping(path("other.vsm"), checking), std::nullopt);
    EXPECT_TRUE(savedCSVMapping(store->dataPath(), checking).has_value());
}

TEST_F(BankImport, ImportingTwiceAndUndoingRestoresTheBooks)
{
    // Matches A2, so the import below adds a row to one account, links an entry in the other, and
    // the undo has to reverse both kinds.
    const qint64 typed = recorded(checking, "2024-03-03", -4000, "Water bill");
    const QStringList before = books();
    BankImportModel* model = open("two.ofx", twoStatements);
    model->setDestination(1, savings);
    commit();
    const QStringList afterFirst = books();

    model = open("two.ofx", twoStatements);
    ASSERT_NE(model, nullptr);
    for (const QList<ImportRow>& rows : model->rows()) {
        // The water bill counts as a duplicate too, although it was typed in: the first import
        // gave it the bank id A2.
        for (const ImportRow& row : rows)
            EXPECT_EQ(row.status, ImportStatus::duplicate()) << row.source.fitID.toStdString();
    }
    EXPECT_EQ(model->selectedCount(), 0);
    // Closes the second review without importing it, so the undo below meets the two batches of
    // the first import.
    store->setBankImport(nullptr);

    // Undo asks first, names the newest batch, and a refusal changes nothing.
    const std::optional<LastBankImport> last = lastBankImport(*store);
    ASSERT_TRUE(last);
    // One import wrote a batch for each of its two statements. The newest is that of Savings, with
    // the payroll line.
    EXPECT_EQ(last->count, 1);
    // No answer was prepared, so the question counts as refused.
    undoLastBankImport(*store);
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts[0].message, "Undo the import of “two.ofx”?");
    EXPECT_EQ(prompts.askedAlerts[0].informativeText,
        "This removes the 1 transaction it brought into “Savings”. Entries you had typed in yourself stay, "
        "and any "
        "changes you made to the imported ones are lost with them.");
    EXPECT_EQ(prompts.askedAlerts[0].buttons, (QStringList {"Undo Import", "Cancel"}));
    EXPECT_EQ(books(), afterFirst);

    // Answers are used up in turn, one for each of the two undo calls that follow.
    prompts.answerAlert(0);
    prompts.answerAlert(0);
    undoLastBankImport(*store);
    EXPECT_EQ(store->statusMessage(), "Import of two.ofx undone.");
    // A single undo takes back one batch, not the whole file, so Checking's batch needs this
    // second call.
    undoLastBankImport(*store);
    // Of its two lines one was new and one matched the water bill typed in: one is removed.
    EXPECT_TRUE(prompts.askedAlerts[2].informativeText.startsWith(
        "This removes the 1 transaction it brought into “Checking 6789”. "));
    // Equality includes the ids, the matched entry's cleared link and the category list, so
    // nothing of the import is left in these tables.
    EXPECT_EQ(books(), before);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT bank_id = '' AND import_batch = 0 FROM transactions WHERE id = %1")
                   .arg(typed)),
        1);
    // Undoing an import says nothing about which account a statement belongs to, so the next
    // import can still use the links.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_links"), 2) << "the remembered accounts stay";

    undoLastBankImport(*store);
    EXPECT_EQ(error(), "There is no bank import to undo.");
}

TEST_F(BankImport, UndoCountsTheTransactionsItRemovesAndNotTheEntriesItMatched)
{
    // The two entries match A1 and A2, while the two kiosk lines are new. The undo question should
    // count the new ones.
    recorded(checking, "2024-03-05", -1250, "Corner Bakery");
    recorded(checking, "2024-03-01", -4000, "City water");
    open("two.ofx", ofxFile(ofxStatement("121", "000123456789",
                        {{"20240305", "-12.50", "A1", "POS CORNER BAKERY 12"},
                            {"20240301", "-40.00", "A2", "CITY WATER"}, {"20240306", "-3.00", "A3", "KIOSK"},
                            {"20240307", "-4.00", "A4", "KIOSK"}})));
    commit();
    // Matched entries carry a negative batch number. Without two of them here the count checked
    // below would prove nothing.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE import_batch < 0"), 2);
    // One imported row deleted since: it is no longer there to remove.
    sql("DELETE FROM transactions WHERE bank_id = 'A4'");
    ASSERT_TRUE(lastBankImport(*store));
    // The batch was written with four lines: two matched, one deleted since, and so one is left to
    // remove. The stored line count can't be used for the question.
    EXPECT_EQ(lastBankImport(*store)->count, 1);
    prompts.answerAlert(0);
    const qint64 before = scalar("SELECT COUNT(*) FROM transactions");
    undoLastBankImport(*store);
    EXPECT_TRUE(prompts.askedAlerts.last().informativeText.startsWith(
        "This removes the 1 transaction it brought into “Checking 6789”. "));
    EXPECT_TRUE(prompts.askedAlerts.last().destructive) << "Return chooses Cancel: the undo loses edits";
    EXPECT_EQ(before - scalar("SELECT COUNT(*) FROM transactions"), 1);

    // A statement whose every line matched an entry typed in removes nothing.
    open("matched.ofx",
        ofxFile(ofxStatement("121", "000123456789", {{"20240305", "-12.50", "A1", "POS CORNER BAKERY 12"}})));
    // Works because the first undo took the bank id off the bakery entry. Were it still linked,
    // the line would be a duplicate and no batch would be written.
    commit();
    // 1 is the second button, Cancel: the wording is under test here, and it is recorded before
    // the answer.
    prompts.answerAlert(1);
    undoLastBankImport(*store);
    EXPECT_EQ(prompts.askedAlerts.last().informativeText,
        "This removes no transactions from “Checking 6789”: the entries it matched are ones you had typed "
        "in yourself, and they stay.");
}

TEST_F(BankImport, UndoTakesTheOtherHalfOfTransfersMadeSinceAndNamesDeletedAccounts)
{
    // The line leaves Checking with 100.00. The counterpart written below enters Savings with the
    // same amount, so the two rows form a transfer.
    open("one.qfx", ofxFile(ofxStatement("9", "1", {{"20240302", "-100.00", "B1", "TO SAVINGS"}})), checking);
    commit();
    // The user turns the imported line into a transfer: the editor writes the other half.
    sql(QStringLiteral("UPDATE transactions SET transfer_account = 'Savings' WHERE bank_id = 'B1';"
                       "INSERT INTO transactions(account_id, date, amount_cents, payee, transfer_account) "
                       "VALUES (%1, '2024-03-02', 10000, 'To savings', 'Checking 6789')")
            .arg(savings));
    prompts.answerAlert(0);
    undoLastBankImport(*store);
    // Removing just the imported half would leave Savings with money that came from nowhere, so
    // both rows must go.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 0);

    const qint64 closing = makeAccount("Closing");
    open("one.qfx", ofxFile(ofxStatement("9", "2", {{"20240302", "-1", "C1", "X"}})), closing);
    commit();
    // Removed by SQL, so no clean-up by the app takes place and the batch still names an account
    // that is gone.
    sql(QStringLiteral("DELETE FROM accounts WHERE id = %1").arg(closing));
    store->reload();
    prompts.answerAlert(0);
    undoLastBankImport(*store);
    // Its transactions went with the account: nothing is left to remove.
    EXPECT_TRUE(prompts.askedAlerts.last().informativeText.contains("from “a deleted account”"));
    // The batch goes even when it has no rows left; otherwise it would stay the newest and stand
    // in the way of undoing older ones.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM import_batches"), 0);
}

TEST_F(BankImport, UndoTakesTheCounterpartsOfSplitLinesMadeSince)
{
    open("one.qfx", ofxFile(ofxStatement("9", "1", {{"20240302", "-100.00", "B1", "SPLIT"}})), checking);
    commit();
    const qint64 imported = scalar("SELECT id FROM transactions WHERE bank_id = 'B1'");
    // The user splits it and sends it to Savings in the line.
    TxnDraft draft = blankDraft(checking);
    // Giving the draft the id of the imported row makes the save change that row instead of adding
    // another.
    draft.id = imported;
    draft.date = QDate(2024, 3, 2).startOfDay();
    draft.amountCents = -10000;
    SplitDraft toSavings;
    // The transfer belongs to the split line and not to the transaction itself, so an undo that
    // looked just at the transaction's own transfer account would miss the counterpart.
    toSavings.transfer = "Savings";
    toSavings.amountText = "-100";
    draft.splits = {toSavings};
    ASSERT_TRUE(saveTransaction(*store, draft));
    // Confirms that the save wrote the counterpart in Savings, so that the undo has something to
    // take along.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 2);
    prompts.answerAlert(0);
    undoLastBankImport(*store);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 0);
}

TEST_F(BankImport, StartingChoosesTheReaderByNameAndContent)
{
    const QByteArray ofx = ofxFile(ofxStatement("9", "1", {{"20240302", "1", "B1", "X"}}));
    const QByteArray csv = "Date,Amount\n03/02/2024,1\n";
    // OFX contents are recognised under .txt and .csv too, in either letter case, but a mark after
    // 4000 other characters is too far down and the file is read as CSV. An unknown ending such as
    // .dat is refused even when the contents would do. The other cases pair a file without usable
    // lines with the reason given for it.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error; // "" when it opens
        bool csv = false;
    } cases[] = {
        {"x.QFX", ofx, ""},
        {"x.txt", "\n\n" + ofx.toLower(), ""},
        {"x.csv", ofx, ""},
        {"x.csv", csv, "", true},
        {"x.txt", csv, "", true},
        {"late.txt", "a,b\n" + QByteArray(4000, 'x') + "<OFX>\n", "", true},
        {"x.dat", csv,
            "“x.dat” isn't a QFX, OFX or CSV file. For a QMTF or QIF file use Import QMTF or QIF File."},
        {"x.ofx", "Date,Amount\n", "Could not read “x.ofx”. That file doesn't contain any OFX or QFX data."},
        {"x.csv", "Date,Amount\n", "That file has no transactions in it."},
        {"x.ofx", ofxFile(ofxStatement("9", "1", {})), "That file has no transactions in it."},
        {"x.ofx", ofxFile(ofxStatement("9", "1", {{"20241340", "1", "B1", "X"}})),
            "None of the transactions in that file could be read: their dates or amounts are not valid."},
        {"invest.ofx",
            "<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><INVACCTFROM><ACCTID>1</INVACCTFROM><INVTRANLIST>"
            "<BUYSTOCK><INVBUY><INVTRAN><FITID>1<DTTRADE>20240302</INVTRAN><TOTAL>-100</INVBUY></BUYSTOCK>"
            "</INVTRANLIST></INVSTMTRS></INVSTMTTRNRS></INVSTMTMSGSRSV1></OFX>",
            "That file holds an investment statement. Vesmor reads the transactions of bank and credit card "
            "statements; investment statements are not read."},
        {"cut.ofx", ofx.first(ofx.indexOf("<FITID>")),
            "That file ends before its first transaction; it was cut off while it was saved or downloaded. "
            "Download it again."},
    };
    for (const auto& c : cases) {
        // Reset for each case, as a review or message from the one before would pass for this
        // one's result.
        store->setBankImport(nullptr);
        store->setErrorMessage(std::nullopt);
        BankImportModel* model = open(c.name, c.bytes);
        EXPECT_EQ(error().toStdString(), c.error) << c.name;
        if (std::string(c.error).empty()) {
            ASSERT_NE(model, nullptr) << c.name;
            EXPECT_EQ(model->isCSV(), c.csv) << c.name;
            EXPECT_EQ(model->fileName(), c.name);
        } else {
            EXPECT_EQ(model, nullptr) << c.name;
        }
    }

    // Three statements, one empty: two are reviewed.
    BankImportModel* model = open("three.ofx",
        ofxFile(ofxStatement("1", "1", {{"20240302", "1", "a", "X"}}) + ofxStatement("1", "2", {})
            + ofxStatement("1", "3", {{"20240302", "1", "b", "X"}})));
    // The empty statement is dropped without an error because others have lines. When it is the
    // sole one, as in a case above, the file is refused.
    EXPECT_EQ(model->statements().size(), 2);

    store->setErrorMessage(std::nullopt);
    openBankFile(*store, path("missing.ofx"), {});
    waitForBankFile();
    EXPECT_EQ(error(), "Could not read “missing.ofx”. No such file or directory");
}

TEST_F(BankImport, CsvFilesAreReadFromTheirHeaderRowWithTheirOwnSigns)
{
    using Lines = std::vector<std::pair<std::string, qint64>>;
    // The expected amounts are in cents with the sign already settled. 1,000.00 with debit in the
    // type column gives -100000, 2.000,00 in a file of semicolons gives 200000, and 5.00 in the
    // debit column gives -500.
    const struct {
        const char* what;
        QByteArray bytes;
        Lines lines;
    } cases[] = {
        {"lines about the account above the table",
            "Account Name: Everyday Checking\nAccount Number: ****6789\n"
            "Statement Period: 01/01/2025 - 01/31/2025\n\nDate,Description,Amount\n"
            "01/02/2025,Corner Shop,-5.00\n01/03/2025,Rent,-500.00\n01/04/2025,Payroll,1000.00\n",
            {{"2025-01-02", -500}, {"2025-01-03", -50000}, {"2025-01-04", 100000}}},
        {"a comma above a table of semicolons with dotted dates",
            "Account: Smith, Jane\nPeriod: 01.12.2025 - 31.12.2025\n\nDate;Description;Amount\n"
            "04.12.2025;Shop;-1,50\n05.12.2025;Rent;-500,00\n06.12.2025;Salary;2.000,00\n",
            {{"2025-12-04", -150}, {"2025-12-05", -50000}, {"2025-12-06", 200000}}},
        {"unsigned amounts and a column that says debit or credit",
            "Date,Description,Amount,Transaction Type\n"
            "6/12/15,Transfer to Savings,\"1,000.00\",debit\n6/13/15,Refund,25.00,credit\n",
            {{"2015-06-12", -100000}, {"2015-06-13", 2500}}},
        {"money out and money in, each titled as an amount",
            "Date,Description,Credit Amount,Debit Amount\n03/01/2024,Shop,,5.00\n03/02/2024,Refund,2.50,\n",
            {{"2024-03-01", -500}, {"2024-03-02", 250}}},
        {"a quote in a description",
            "Date,Description,Amount\n03/01/2024,12\" PIZZA,-15.00\n03/02/2024,Shop,-2.00\n"
            "03/03/2024,Rent,-500.00\n03/04/2024,Pay,900.00\n",
            {{"2024-03-01", -1500}, {"2024-03-02", -200}, {"2024-03-03", -50000}, {"2024-03-04", 90000}}},
    };
    for (const auto& c : cases) {
        store->setBankImport(nullptr);
        BankImportModel* model = open(QStringLiteral("bank.csv"), c.bytes, checking);
        ASSERT_NE(model, nullptr) << c.what << ": " << error().toStdString();
        // The first title shows that the table's own header row was found and not a line of the
        // preamble above it.
        EXPECT_EQ(model->headerTitles().value(0).title, "Date") << c.what;
        // Lines above the header are not failed transactions, so they must not be counted as
        // skipped.
        EXPECT_EQ(model->skippedRows(), 0) << c.what;
        Lines lines;
        // Read from the statement and not from the rows, so the reading is tested without the
        // classifying.
        for (const ImportedTxn& txn : model->statements().value(0).txns)
            lines.push_back({txn.date.toStdString(), txn.cents});
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST_F(BankImport, StartingAsksForAFileOnlyWhenItCan)
{
    // With no answer prepared the file panel counts as cancelled, which must leave neither a
    // review nor running work.
    beginBankImport(*store, checking);
    ASSERT_EQ(prompts.askedPanels.size(), 1);
    EXPECT_EQ(prompts.askedPanels[0].title, "Import Bank File");
    EXPECT_EQ(prompts.askedPanels[0].message,
        "Choose a QFX, OFX or CSV file downloaded from your bank or card issuer.");
    EXPECT_EQ(store->bankImport(), nullptr) << "cancelled";

    test::writeFile(path("a.qfx"), ofxFile(ofxStatement("9", "1", {{"20240302", "1", "B1", "X"}})));
    prompts.answerOpen(path("a.qfx"));
    beginBankImport(*store, checking);
    waitForBankFile();
    ASSERT_NE(store->bankImport(), nullptr);
    EXPECT_EQ(store->bankImport()->destinations(), (QList<std::optional<qint64>> {checking}));

    // Set by hand to stand for another import under way. The call must return before it asks for a
    // file, so the number of panels stays at 2.
    store->setIsImporting(true);
    beginBankImport(*store, checking);
    EXPECT_EQ(prompts.askedPanels.size(), 2) << "not while a QIF import runs";
    store->setIsImporting(false);
}

TEST_F(BankImport, CardStatementsAreProposedForACardAccount)
{
    // A card statement names no bank, just the card number. Its link key therefore begins with the
    // bar: |4111222233334444.
    const QByteArray card = ofxFile(
        "<CCSTMTRS><CCACCTFROM><ACCTID>4111222233334444</CCACCTFROM><BANKTRANLIST><STMTTRN><DTPOSTED>20240302"
        "<TRNAMT>-12.50<FITID>C1<NAME>BOOKSHOP</STMTTRN></BANKTRANLIST></CCSTMTRS>");
    const QString viewing = QStringLiteral("The account you were viewing. Check that it is right.");
    const QString firstCard = QStringLiteral("A credit card statement. Check that this is the right card.");

    BankImportModel* model = open("card.qfx", card, checking);
    ASSERT_NE(model, nullptr);
    // The book has no card account yet. Proposing the viewed one would put card purchases into a
    // checking account, so the choice is left open.
    EXPECT_EQ(model->destinations(), (QList<std::optional<qint64>> {std::nullopt}))
        << "never the checking account being viewed";

    const qint64 visa = makeAccount("Visa", "creditCard");
    // Made after Visa and yet the one proposed below, so a line of credit counts as a card here
    // and the order of creation doesn't decide.
    const qint64 credit = makeAccount("Bank line", "lineOfCredit");
    const struct {
        const char* what;
        std::optional<qint64> viewed;
        qint64 expected;
        QString note;
    } cases[] = {
        {"viewing checking", checking, credit, firstCard},
        {"viewing nothing", std::nullopt, credit, firstCard},
        {"viewing a card", visa, visa, viewing},
    };
    for (const auto& c : cases) {
        model = open("card.qfx", card, c.viewed);
        ASSERT_NE(model, nullptr) << c.what;
        EXPECT_EQ(model->destinations(), (QList<std::optional<qint64>> {c.expected})) << c.what;
        EXPECT_EQ(model->destinationNotes(), QStringList {c.note}) << c.what;
    }

    // With the link in place the remembered card comes before the first one in the list, which was
    // proposed while nothing was known.
    sql(QStringLiteral("INSERT INTO import_links(key, account_id) VALUES ('|4111222233334444', %1)").arg(visa));
    model = open("card.qfx", card, checking);
    EXPECT_EQ(model->destinations(), (QList<std::optional<qint64>> {visa})) << "the remembered card";

    // Having card accounts in the book must not change what happens to ordinary bank statements.
    model = open("bank.ofx", ofxFile(ofxStatement("9", "1", {{"20240302", "1", "B1", "X"}})), checking);
    EXPECT_EQ(model->destinations(), (QList<std::optional<qint64>> {checking})) << "a bank statement as before";
}

TEST_F(BankImport, TheBanksErrorAndACutDownloadReachTheUser)
{
    BankImportModel* model = open("refused.ofx",
        "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>15500<SEVERITY>ERROR<MESSAGE>Signon invalid</STATUS>"
        "</SONRS></SIGNONMSGSRSV1></OFX>");
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(error(), "Your bank sent an error instead of transactions (error 15500): “Signon invalid”");

    store->setErrorMessage(std::nullopt);
    const QByteArray whole = ofxFile(ofxStatement("121", "000123456789",
        {{"20240305", "-12.50", "A1", "CORNER BAKERY"}, {"20240301", "-40.00", "A2", "CITY WATER"}}));
    model = open("whole.ofx", whole, checking);
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->isCut());
    // The cut falls inside the second line, after its date and amount but before its id. That line
    // has to be given up whole rather than imported without an id.
    const qsizetype cutAt = whole.indexOf("<FITID>A2");
    model = open("cut.ofx", whole.first(cutAt), checking);
    ASSERT_NE(model, nullptr) << error().toStdString();
    EXPECT_TRUE(model->isCut());
    ASSERT_EQ(model->currentRows().size(), 1);
    EXPECT_EQ(model->currentRows()[0].source.cents, -1250);

    // A bank statement whole, the card statement after it cut inside its first line: the card's
    // lines are missing, and the review says so.
    const QByteArray bankAndCard = ofxFile(ofxStatement("121", "000123456789", {{"20240305", "-12.50", "A1", "BAKERY"}})
        + "<CCSTMTRS><CCACCTFROM><ACCTID>4111</CCACCTFROM><BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT"
          "<DTPOSTED>20240306<TRNAMT>-9.99<FITID>C1<NAME>STREAMING</STMTTRN></BANKTRANLIST></CCSTMTRS>");
    model = open("bank-and-card.ofx", bankAndCard.first(bankAndCard.indexOf("<TRNAMT>-9.99")), checking);
    ASSERT_NE(model, nullptr) << error().toStdString();
    // The card statement was cut before its first amount, so no line of it remains and it isn't
    // listed. The sign of the cut must therefore reach the review from the file as a whole.
    EXPECT_EQ(model->statements().size(), 1);
    EXPECT_TRUE(model->isCut());
}

TEST_F(BankImport, FilesWhoseSumsWouldOverflowAreRefusedAndOldOnesStillOpen)
{
    // Each line within the bound of one amount; together past what 64 bits hold.
    std::vector<Line> lines;
    // Filled completely before pointers are taken from it: short strings keep their characters
    // inside the object, so growing the vector would move them and leave the pointers behind.
    std::vector<std::string> ids;
    for (int i = 0; i < 1100; ++i)
        ids.push_back("F" + std::to_string(i));
    for (const std::string& id : ids)
        lines.push_back({"20240302", "89999999999999.99", id.c_str(), "BIG"});
    // One amount is 8999999999999999 cents. 1100 of them come to about 9.9e18, past the 64-bit
    // limit of about 9.22e18, while 550 come to about 4.95e18 and fit.
    const QByteArray huge = ofxFile(ofxStatement("9", "1", lines));
    const QStringList before = books();
    EXPECT_EQ(open("huge.ofx", huge, checking), nullptr);
    EXPECT_EQ(error(),
        "That bank file can't be imported: its amounts are so large that, together with the transactions "
        "already recorded, they would carry balances and totals beyond the largest amount Vesmor can keep.");
    EXPECT_EQ(books(), before);

    // Half of them fit into an empty book; the same half again would not.
    store->setErrorMessage(std::nullopt);
    const QByteArray half = ofxFile(ofxStatement("9", "1", std::vector<Line>(lines.begin(), lines.begin() + 550)));
    ASSERT_NE(open("half.ofx", half, checking), nullptr) << error().toStdString();
    commit();
    EXPECT_EQ(error(), "");
    // Savings is empty, so its own balance could hold these lines. The refusal shows that the sum
    // is taken over the whole book, since totals add the accounts together.
    EXPECT_EQ(open("again.ofx", half, savings), nullptr);
    EXPECT_FALSE(error().isEmpty());

    // A book that holds such sums already (written by an older version) still lists every
    // account, and says which balance it cannot show.
    store->setErrorMessage(std::nullopt);
    // Doubles the 550 rows by SQL, past the check made on opening a file, which gives Checking
    // 1100 of them.
    sql(QStringLiteral("INSERT INTO transactions(account_id, date, amount_cents, payee) "
                       "SELECT %1, date, amount_cents, payee FROM transactions WHERE account_id = %2")
            .arg(checking)
            .arg(checking));
    // Loaded twice, since the limit must be reported and the accounts listed in the same way on a
    // repeated load as on the first.
    for (int round = 0; round < 2; ++round) {
        store->reload();
        ASSERT_EQ(store->accounts().size(), 3) << "round " << round;
        // The balance stops at the largest value. Letting it wrap round would show a huge debt in
        // place of a huge credit.
        EXPECT_EQ(store->account(checking)->balanceCents, std::numeric_limits<qint64>::max());
        EXPECT_EQ(store->account(checking)->txnCount, 1100);
        EXPECT_EQ(error(),
            "The transactions of “Checking 6789” add up to more than Vesmor can keep, so its balance is shown "
            "as the largest amount it can. Undo the import that brought them in, or change or delete the "
            "largest of them.");
    }
    // Summed wide, a balance whose partial sums leave the range but whose total fits is exact.
    store->setErrorMessage(std::nullopt);
    // Takes back 600 of the 1100 amounts, which leaves 500, about 4.5e18 and within range,
    // although the positive amounts summed first would pass the limit on the way.
    sql(QStringLiteral("INSERT INTO transactions(account_id, date, amount_cents, payee) "
                       "SELECT %1, date, -amount_cents, payee FROM transactions WHERE account_id = %1 LIMIT 600")
            .arg(checking));
    store->reload();
    const qint64 each = scalar(QStringLiteral("SELECT MAX(amount_cents) FROM transactions"));
    EXPECT_EQ(store->account(checking)->balanceCents, 500 * each);
    EXPECT_EQ(error(), "");
}
