#include "import/ImportDestinations.h"

#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

class ImportDestinations : public test::StoreFixture {
protected:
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
    account("Savings", "savings", "ref 123456789");
    account("Brokerage 5555", "investment");
    account("IRA", "ira", {}, "acct 7777");
    const qint64 loan = account("Old loan 7777", "loan");
    account("Cash", "cash", "1111");
    account("Wallet", "cash", "1111 spare");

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
    const qint64 literal = account("Acct a.b*");
    account("Acct axbbb");
    EXPECT_EQ(guessAccount(*store, "99a.b*"), literal)
        << "the characters stand for themselves, not a pattern";
}

TEST_F(ImportDestinations, LinksLeadOnlyToAccountsThatStillExist)
{
    const qint64 checking = account("Checking");
    const qint64 gone = account("Closed");
    sql(QStringLiteral("INSERT INTO import_links(key, account_id) VALUES ('121|9988', %1), ('121|7766', %2)")
            .arg(checking)
            .arg(gone));
    sql(QStringLiteral("DELETE FROM accounts WHERE id = %1").arg(gone));
    store->reload();
    EXPECT_EQ(importLink(*store, "121|9988"), checking);
    EXPECT_EQ(importLink(*store, "121|7766"), std::nullopt);
    EXPECT_EQ(importLink(*store, "unknown"), std::nullopt);
    EXPECT_EQ(importLink(*store, ""), std::nullopt);
}

TEST_F(ImportDestinations, MappingsAreRememberedPerAccount)
{
    EXPECT_EQ(savedCSVMapping(41), std::nullopt);
    CSVMapping mapping;
    mapping.dateCol = 2;
    mapping.amountCol = 5;
    mapping.dateFormat = QStringLiteral("dd/MM/yyyy");
    saveCSVMapping(mapping, 41);
    EXPECT_EQ(savedCSVMapping(41), mapping);
    EXPECT_EQ(savedCSVMapping(42), std::nullopt);
    mapping.flipSign = true;
    saveCSVMapping(mapping, 41);
    EXPECT_EQ(savedCSVMapping(41), mapping) << "the last save wins";

    AppSettings::setValue(QStringLiteral("csvMapping.43"), QByteArray(R"({"hasHeader":true})"));
    EXPECT_EQ(savedCSVMapping(43), std::nullopt) << "a stored mapping missing fields counts as absent";
    AppSettings::setValue(QStringLiteral("csvMapping.44"), 7);
    EXPECT_EQ(savedCSVMapping(44), std::nullopt);
    for (const char* key : {"csvMapping.41", "csvMapping.43", "csvMapping.44"})
        AppSettings::remove(QString::fromLatin1(key));
}

TEST_F(ImportDestinations, WithoutAFileNothingIsFound)
{
    account("Checking 6789");
    store->setDatabase(nullptr);
    EXPECT_EQ(guessAccount(*store, "6789"), std::nullopt);
    EXPECT_EQ(importLink(*store, "1|6789"), std::nullopt);
}
