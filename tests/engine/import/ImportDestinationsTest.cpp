/*
 * Tests how a statement finds its account and how the column mapping of a CSV file is kept for
 * later files. An account is found either through a stored link for the statement's key or by
 * looking for the last four characters of the bank's account number in the texts of the accounts;
 * where no single account fits, the result is empty. A CSV mapping is kept in the app settings for
 * one account of one data file, together with the header it was made for, and fits only files that
 * start with that header.
 */
#include "import/ImportDestinations.h"

#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

class ImportDestinations : public test::StoreFixture {
protected:
    // Sets the texts with SQL after makeAccount has created the row, because the number to be
    // found may stand in the notes as well as in the name.
    qint64 account(const QString& name, const QString& kind = QStringLiteral("checking"),
        const QString& description = {}, const QString& notes = {})
    {
        const qint64 id = makeAccount(name, kind);
        store->db()->run(
            "UPDATE accounts SET description = ?, notes = ? WHERE id = ?", {description, notes, id});
        return id;
    }
};

} // namespace

TEST_F(ImportDestinations, GuessesTheOneAccountThatNamesTheNumber)
{
    const qint64 checking = account("Checking 6789");
    const qint64 card = account("Visa", "creditCard", {}, "card …4321");
    // Here 6789 is only the tail of a longer number. The first case below still has a single
    // answer, the checking account.
    account("Savings", "savings", "ref 123456789");
    account("Brokerage 5555", "investment");
    account("IRA", "ira", {}, "acct 7777");
    const qint64 loan = account("Old loan 7777", "loan");
    account("Cash", "cash", "1111");
    account("Wallet", "cash", "1111 spare");

    // Only the end of the number counts: "000123456789" is looked up as "6789" and
    // "4111-2222-3333-4321" as "4321".
    const struct {
        const char* acctID;
        std::optional<qint64> account;
    } cases[] = {
        {"000123456789", checking},
        {"4111-2222-3333-4321", card},
        {"99995555", std::nullopt}, // an Investing account is never guessed
        {"7777", loan}, // the IRA names it too, but is never guessed
        {"1111", std::nullopt}, // two accounts name it
        {"789", std::nullopt}, // three characters are too few
        {"", std::nullopt},
        {"0000", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guessAccount(*store, QString::fromUtf8(c.acctID)), c.account) << c.acctID;
}

TEST_F(ImportDestinations, TheLastFourCharactersAreMatchedAsText)
{
    // The last four characters of "99a.b*" are "a.b*". Read as a regular expression they would
    // also fit "axbbb" in the second account, and with two candidates nothing would be guessed.
    const qint64 literal = account("Acct a.b*");
    account("Acct axbbb");
    EXPECT_EQ(guessAccount(*store, "99a.b*"), literal)
        << "the characters stand for themselves, not a pattern";
}

TEST_F(ImportDestinations, LinksLeadOnlyToAccountsThatStillExist)
{
    const qint64 checking = account("Checking");
    const qint64 gone = account("Closed");
    // The key is the bank id and the account number joined by "|", the form that
    // ImportedStatement::key() gives.
    sql(QStringLiteral("INSERT INTO import_links(key, account_id) VALUES ('121|9988', %1), ('121|7766', %2)")
            .arg(checking)
            .arg(gone));
    // A link may lead to an account that is no longer there. The lookup then has to give nothing,
    // as an id without an account could not serve as a destination.
    sql(QStringLiteral("DELETE FROM accounts WHERE id = %1").arg(gone));
    store->reload();
    EXPECT_EQ(importLink(*store, "121|9988"), checking);
    EXPECT_EQ(importLink(*store, "121|7766"), std::nullopt);
    EXPECT_EQ(importLink(*store, "unknown"), std::nullopt);
    EXPECT_EQ(importLink(*store, ""), std::nullopt);
}

TEST_F(ImportDestinations, MappingsAreRememberedPerAccountOfADataFile)
{
    const QString book = store->dataPath();
    const QString other = path("other.vsm");
    // No account 41 has to exist: the mapping is filed under the data file's path and the id
    // alone.
    EXPECT_EQ(savedCSVMapping(book, 41), std::nullopt);
    CSVMapping mapping;
    mapping.dateCol = 2;
    mapping.amountCol = 5;
    mapping.dateFormat = QStringLiteral("dd/MM/yyyy");
    // The empty title in the fourth place has to survive saving and reading, or the titles behind
    // it would move to other columns.
    SavedCSVMapping saved {mapping, {"Id", "Payee", "Day", "", "Memo", "Sum"}};
    saveCSVMapping(saved, book, 41);
    EXPECT_EQ(savedCSVMapping(book, 41), saved);
    EXPECT_EQ(savedCSVMapping(book, 42), std::nullopt);
    EXPECT_EQ(savedCSVMapping(other, 41), std::nullopt) << "account 41 of another book is another account";
    saved.mapping.flipSign = true;
    saveCSVMapping(saved, book, 41);
    EXPECT_EQ(savedCSVMapping(book, 41), saved) << "the last save wins";

    AppSettings::setValue(csvMappingKey(book, 43), QByteArray(R"({"hasHeader":true,"header":[]})"));
    EXPECT_EQ(savedCSVMapping(book, 43), std::nullopt) << "a stored mapping missing fields counts as absent";
    // A stored value of another type, here a number, is treated as absent too.
    AppSettings::setValue(csvMappingKey(book, 44), 7);
    EXPECT_EQ(savedCSVMapping(book, 44), std::nullopt);
    AppSettings::setValue(csvMappingKey(book, 45), mapping.toJson());
    EXPECT_EQ(savedCSVMapping(book, 45), std::nullopt) << "without the header it was made for, it fits no file";
    // The mappings live in the app settings and not in the data file, so the entries written here
    // are taken out again. Account 42 was only read.
    for (const qint64 id : {41, 43, 44, 45})
        AppSettings::remove(csvMappingKey(book, id));
}

// A mapping refers to columns by number, so it may only be used where the titles stand in the same
// places. Spaces around a title are ignored, while letter case and an extra column are not.
TEST_F(ImportDestinations, AMappingFitsOnlyTheHeaderItWasMadeFor)
{
    // An empty file has no row 0 to read, so it is given an empty header.
    const auto firstRow = [](const CsvRows& rows) { return rows.isEmpty() ? QStringList() : rows.row(0); };
    const CsvRows file = CSVParser::parse("Date,Description,Debit,Credit\n01/05/2024,Shop,5.00,\n");
    const SavedCSVMapping saved = SavedCSVMapping::of(CSVMapping::guess(file), firstRow(file));
    EXPECT_EQ(saved.header, (QStringList {"Date", "Description", "Debit", "Credit"}));
    const struct {
        const char* what;
        QByteArray text;
        bool fits;
    } cases[] = {
        {"the same header", "Date,Description,Debit,Credit\n01/06/2024,Cafe,,3.00\n", true},
        {"the same titles with spaces around them", " Date , Description,Debit,Credit\n", true},
        {"another header", "Date,Description,Amount\n01/06/2024,Salary,1500.00\n", false},
        {"the titles in another letter case", "date,description,debit,credit\n", false},
        {"one more column", "Date,Description,Debit,Credit,Balance\n", false},
        {"no header", "01/06/2024,Cafe,,3.00\n", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saved.fits(firstRow(CSVParser::parse(c.text))), c.fits) << c.what;
    // The stored header still equals the file's first row, so the refusal comes from hasHeader
    // alone.
    SavedCSVMapping headerless = saved;
    headerless.mapping.hasHeader = false;
    EXPECT_FALSE(headerless.fits(firstRow(file))) << "a mapping made without a header fits no later file";
}

TEST_F(ImportDestinations, WithoutAFileNothingIsFound)
{
    // This account would be guessed with a database open, as the first test shows.
    account("Checking 6789");
    store->setDatabase(nullptr);
    EXPECT_EQ(guessAccount(*store, "6789"), std::nullopt);
    EXPECT_EQ(importLink(*store, "1|6789"), std::nullopt);
}
