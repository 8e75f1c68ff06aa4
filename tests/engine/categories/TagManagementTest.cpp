/*
 * Exercises the listing, adding and rewriting of tags. A transaction or split line holds its tags
 * as one comma-separated text, while a separate table lists declared names, so a tag can exist
 * through use, declaration or both. Tags match without regard to case, accented letters included,
 * though accents themselves make a different tag. Tests write these texts with plain SQL, run one
 * operation and compare the texts afterwards. One rewriting function covers renaming, merging and
 * deleting, depending on the replacement it is given.
 */
#include "categories/TagManagement.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <QLocale>

#include <string>
#include <vector>

using namespace vesmor;
using test::texts;

namespace {

// "name=uses" per row, to compare whole listings at once.
std::vector<std::string> listing(const QList<TagRow>& rows)
{
    // The rows keep their order, so a comparison checks the sorting as well as names and counts.
    std::vector<std::string> result;
    for (const TagRow& row : rows)
        result.push_back(QString("%1=%2").arg(row.name).arg(row.uses).toStdString());
    return result;
}

class TagManagement : public test::StoreFixture {
protected:
    void SetUp() override
    {
        // The base class has to be set up first, because makeAccount works on its store.
        StoreFixture::SetUp();
        account = makeAccount("Checking");
    }

    // Returns the id so that a split line can be attached to the new transaction in the same
    // expression.
    qint64 txnTagged(const QString& tag)
    {
        const qint64 id = makeTxn(account, "2024-01-01", -100);
        store->db()->run("UPDATE transactions SET tag = ? WHERE id = ?", {tag, id});
        return id;
    }

    void splitTagged(qint64 txn, const QString& tag)
    {
        store->db()->run("INSERT INTO splits(txn_id, tag, amount_cents) VALUES (?, ?, -1)", {txn, tag});
    }

    QStringList column(const QString& query)
    {
        return store->db()->query<QString>(query, {}, [](const Database::Row& row) { return row.text(0); });
    }

    // Rows come in order of insertion here and in splitTags, but by name in declared, where
    // "Œuvre" sorts after the ASCII names.
    QStringList txnTags() { return column("SELECT tag FROM transactions ORDER BY id"); }
    QStringList splitTags() { return column("SELECT tag FROM splits ORDER BY id"); }
    QStringList declared() { return column("SELECT name FROM tag_list ORDER BY name"); }

    qint64 account = 0;
};

// Repeated tags and their order are kept, so " a ,, B,a " still yields "a" twice. Spaces inside a
// tag stay, as in "New York".
TEST(TagTokens, SplitTrimAndDropEmptyPieces)
{
    const struct {
        QString text;
        QStringList tags;
    } cases[] = {
        {" a ,, B,a ", {"a", "B", "a"}}, {"", {}}, {" , ,", {}},
        {"New York, \tÉté\u00A0", {"New York", "Été"}},
        {"a\n, b", {"a\n", "b"}}, // a line break is not a blank
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(tagTokens(c.text)), texts(c.tags)) << c.text.toStdString();
}

TEST_F(TagManagement, RowsCountEveryUseUnderTheFirstWrittenForm)
{
    // The order is the user's: accented letters sort with their base letters.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    txnTagged("Trip, trip");
    splitTagged(txnTagged("été"), "ÉTÉ, Trip");
    sql("INSERT INTO tag_list(name) VALUES ('TRIP'), ('Été'), ('banana'), ('Apple')");
    // "Trip" counts 3: two from one transaction that names it twice and one from the split line.
    // "été" counts 2 across both tables. The spelling shown is the one used first, not the
    // declared "TRIP" or "Été". In byte order "été" would come after "Trip".
    EXPECT_EQ(
        listing(tagRows(*store)), (std::vector<std::string> {"Apple=0", "banana=0", "été=2", "Trip=3"}));
}

TEST_F(TagManagement, ADeclaredNameAloneIsListedWithNoUses)
{
    sql("INSERT INTO tag_list(name) VALUES ('trip')");
    EXPECT_EQ(listing(tagRows(*store)), std::vector<std::string> {"trip=0"});
}

TEST_F(TagManagement, AddingCleansTheNameAndSkipsTagsThatExistInAnyCase)
{
    txnTagged("Food, Été");
    sql("INSERT INTO tag_list(name) VALUES ('Œuvre')");
    // A comma would separate two tags, so it becomes a space: "  Home, Office " turns into "Home
    // Office" with two spaces. The result is true for a tag that already exists, even if it is
    // just in use and not declared, and false when no name is left.
    const struct {
        QString typed;
        bool result;
        QStringList declaredAfter;
    } cases[] = {
        {"  Home, Office ", true, {"Home  Office", "Œuvre"}},
        {" , ", false, {"Home  Office", "Œuvre"}},
        {"food", true, {"Home  Office", "Œuvre"}},
        {"ÉTÉ", true, {"Home  Office", "Œuvre"}},
        {"œuvre", true, {"Home  Office", "Œuvre"}},
        {"Ete", true, {"Ete", "Home  Office", "Œuvre"}},
    };
    for (const auto& c : cases) {
        const int revision = store->revision();
        // Must be worked out before addTag runs: a row is due exactly when the expected list is
        // longer than the present one.
        const bool wrote = c.declaredAfter.size() != declared().size();
        EXPECT_EQ(addTag(*store, c.typed), c.result) << c.typed.toStdString();
        EXPECT_EQ(texts(declared()), texts(c.declaredAfter)) << c.typed.toStdString();
        EXPECT_EQ(store->revision() != revision, wrote)
            << "reloaded only after a write: " << c.typed.toStdString();
    }
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(TagManagement, RewritesFollowTheRulesRowByRow)
{
    // The replacement takes the place of the first match, and later repeats of any tag are
    // dropped. In a merge the spelling that stands first wins: "Groceries, Food" keeps
    // "Groceries", while "Food,Groceries" becomes "groceries". A row without the tag keeps its
    // text unchanged, stray commas included.
    const struct {
        const char* what;
        QString tag;
        std::optional<QString> replacement;
        QString before;
        QString after;
    } cases[] = {
        {"rename", "Food", QString("Groceries"), "Food, Fun", "Groceries, Fun"},
        {"rename keeps the place", "Food", QString("Groceries"), "fun,food", "fun, Groceries"},
        {"merge, other tag first", "Food", QString("groceries"), "Groceries, Food", "Groceries"},
        {"merge, old tag first", "Food", QString("groceries"), "Food,Groceries", "groceries"},
        {"delete the only tag", "Fun", std::nullopt, "Fun", ""},
        {"delete drops duplicates too", "Fun", std::nullopt, "a,,Fun, a", "a"},
        {"untouched row", "Fun", std::nullopt, "x,,y, x", "x,,y, x"},
        {"rename to itself", "Food", QString("Food"), "food,Food ,,x", "Food, x"},
        {"non-ASCII case", "Été", QString("Summer"), "plage, ÉTÉ,été", "plage, Summer"},
        {"wildcards are plain text", "50%", QString("Half"), "50X, 50%", "50X, Half"},
    };
    for (const auto& c : cases) {
        sql("DELETE FROM splits; DELETE FROM transactions; DELETE FROM tag_list;");
        // The same text goes into the transaction and its split line, so both must come out alike.
        splitTagged(txnTagged(c.before), c.before);
        ASSERT_TRUE(rewriteTag(*store, c.tag, c.replacement)) << c.what;
        EXPECT_EQ(texts(txnTags()), texts({c.after})) << c.what;
        EXPECT_EQ(texts(splitTags()), texts({c.after})) << c.what;
        // No name was declared beforehand, so the rewrite itself has to declare the replacement. A
        // deletion declares nothing.
        EXPECT_EQ(texts(declared()), texts(c.replacement ? QStringList {*c.replacement} : QStringList {}))
            << c.what;
    }
}

TEST_F(TagManagement, RewritingRemovesEveryDeclaredSpellingOfTheOldTag)
{
    // SQLite's lower() leaves "É" as it is, so the declared "ÉTÉ" must be matched here.
    sql("INSERT INTO tag_list(name) VALUES ('ÉTÉ'), ('été'), ('Ete'), ('Hiver')");
    const qint64 txn = txnTagged("Été");
    // Both "ÉTÉ" and "été" leave the declared names, "Ete" stays as a different tag, and "Summer"
    // is added.
    ASSERT_TRUE(rewriteTag(*store, "Été", QString("Summer")));
    EXPECT_EQ(texts(declared()), texts({"Ete", "Hiver", "Summer"}));
    EXPECT_EQ(listing(tagRows(*store)), (std::vector<std::string> {"Ete=0", "Hiver=0", "Summer=1"}));

    // The lower-case "summer" has to find "Summer" both in the transaction and among the declared
    // names.
    ASSERT_TRUE(rewriteTag(*store, "summer", std::nullopt));
    EXPECT_EQ(texts(declared()), texts({"Ete", "Hiver"}));
    EXPECT_EQ(column("SELECT tag FROM transactions WHERE id = " + QString::number(txn)), QStringList {""});
}

TEST_F(TagManagement, AFailureInTheSplitLinesLeavesTheTransactionsAsTheyWere)
{
    splitTagged(txnTagged("Food, Fun"), "food");
    sql("INSERT INTO tag_list(name) VALUES ('Food')");
    // Updates of transactions still succeed, so a rewrite that has already changed them must roll
    // them back when the split lines fail.
    sql("CREATE TRIGGER broken BEFORE UPDATE ON splits BEGIN SELECT RAISE(ABORT, 'disk on fire'); END;");
    const int revision = store->revision();
    EXPECT_FALSE(rewriteTag(*store, "Food", QString("Groceries")));
    EXPECT_EQ(store->errorMessage(), std::optional<QString>("disk on fire"));
    EXPECT_EQ(texts(txnTags()), texts({"Food, Fun"}));
    EXPECT_EQ(texts(splitTags()), texts({"food"}));
    // "Food" is still declared and "Groceries" is not, so the list of names was restored together
    // with the rows.
    EXPECT_EQ(texts(declared()), texts({"Food"}));
    EXPECT_EQ(store->revision(), revision);
}

TEST_F(TagManagement, WithoutAFileNothingHappens)
{
    auto database = store->takeDatabase();
    store->setDatabase(nullptr);
    EXPECT_TRUE(tagRows(*store).isEmpty());
    EXPECT_FALSE(addTag(*store, "Trip"));
    EXPECT_FALSE(rewriteTag(*store, "Trip", std::nullopt));
    // As with a missing category file, doing nothing leaves no error message.
    EXPECT_FALSE(store->errorMessage());
}

} // namespace
