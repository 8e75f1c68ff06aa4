/*
 * Exercises the listing, creation, editing, moving, deletion and counting of categories against a
 * store with a SQLite database. A category is a text path with its levels joined by colons, and
 * other rows refer to it by repeating that text, so one rename has to rewrite several tables in
 * step. A typical test files rows under chosen paths, runs one operation and reads the columns
 * back with plain SQL. The store's error message tells why something was refused or failed, and an
 * unchanged revision shows that it was not reloaded. Steps within a test share one database, so
 * their order matters.
 */
#include "categories/CategoryManagement.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <string>
#include <vector>

using namespace vesmor;
using test::texts;

namespace {

// Lists compared as standard strings, so that a failure shows the texts.
std::string messageOf(const vesmor::AppStore& store)
{
    // No message and an empty message both become "", so a comparison with "" accepts either.
    return store.errorMessage().value_or(QString()).toStdString();
}

// The six places that file by category path, with the path of every row in id order.
const QStringList pathTables {
    "categories", "transactions", "splits", "scheduled", "budget_items", "budget_income"};

// The helpers read the tables directly, so a check sees what was written and not what the store
// holds in memory.
class CategoryManagement : public test::StoreFixture {
protected:
    // Takes the first column of each row as text. The results are compared as ordered lists, so a
    // query that can return several rows needs its own ORDER BY.
    QStringList column(const QString& query)
    {
        return store->db()->query<QString>(query, {}, [](const Database::Row& row) { return row.text(0); });
    }

    QStringList pathsOf(const QString& table)
    {
        // The categories table keeps the path in "name", the other five in "category". This local
        // hides the method of the same name, which is why the next line calls it through this.
        const QString column = table == "categories" ? "name" : "category";
        // Ids follow the order of insertion and don't change in a rename, so the nth entry stays
        // the row that was filed nth, whatever its path has become.
        return this->column("SELECT " + column + " FROM " + table + " ORDER BY id");
    }

    // Sorts capitals before small letters: the delete test expects "Transport" ahead of "auto".
    QStringList sortedNames() { return column("SELECT name FROM categories ORDER BY name"); }

    // Files one row under every path in each of the six tables.
    void fileEverywhere(const QStringList& paths)
    {
        const qint64 account = makeAccount("Checking");
        for (const QString& path : paths) {
            store->db()->run("INSERT INTO categories(name) VALUES (?)", {path});
            // The transaction carries the path itself and also gets a split line with the same
            // path, so both columns are covered by one transaction.
            const qint64 txn = makeTxn(account, "2024-01-01", -100, "Shop", path);
            store->db()->run(
                "INSERT INTO splits(txn_id, category, amount_cents) VALUES (?, ?, -100)", {txn, path});
            store->db()->run(
                "INSERT INTO scheduled(account_id, start_date, category) VALUES (?, '2024-01-01', ?)",
                {account, path});
            store->db()->run("INSERT INTO budget_items(category) VALUES (?)", {path});
            store->db()->run(
                "INSERT INTO budget_income(name, category, start_month) VALUES ('Pay', ?, '2024-01')",
                {path});
        }
        // The inserts above go past the store, which has to load them before a test relies on its
        // state.
        store->reload();
    }

    // Expects the paths in the order they were given to fileEverywhere, not sorted. Whole columns
    // are compared, so a test that adds rows to just one of the six tables can't use this.
    void expectEverywhere(const QStringList& paths)
    {
        for (const QString& table : pathTables)
            EXPECT_EQ(texts(pathsOf(table)), texts(paths)) << table.toStdString();
    }

    // The comparison is exact, so "Auto" and "auto" are found as two different categories.
    CategoryRow rowNamed(const QString& name)
    {
        for (const CategoryRow& row : categoryRows(*store)) {
            if (row.name == name)
                return row;
        }
        // The fatal assertions of GoogleTest need a function that returns void. This one records
        // the failure and lets the test go on with an empty row.
        ADD_FAILURE() << "no category " << name.toStdString();
        return CategoryRow {};
    }

    // A trigger that makes every change of one table fail, for checking that nothing of a
    // change survives its failure.
    void breakUpdatesOf(const QString& table)
    {
        // The trigger runs once per updated row, so the table must hold a row that the change
        // touches, or the update succeeds. Inserts and deletes still work. The text given to RAISE
        // is what the tests expect as the store's error message.
        sql("CREATE TRIGGER broken BEFORE UPDATE ON " + table
            + " BEGIN SELECT RAISE(ABORT, 'disk on fire'); END;");
    }
};

// The result holds one path per level, from the top down to the full path: " Auto : Fuel " is cut
// at the colon, both pieces are trimmed, and "Auto" and "Auto:Fuel" come out. Empty levels are
// dropped, so "A::B" has two levels and ":" has none. Tabs and no-break spaces are trimmed like
// ordinary spaces.
TEST(CategoryAncestry, SplitsTrimsAndJoinsTheLevels)
{
    const struct {
        QString path;
        QStringList ancestry;
    } cases[] = {
        {" Auto : Fuel ", {"Auto", "Auto:Fuel"}},
        {"A::B", {"A", "A:B"}},
        {"A", {"A"}},
        {"", {}},
        {":", {}},
        {" \t: \u00A0 ", {}},
        {"Auto\n:Fuel", {"Auto\n", "Auto\n:Fuel"}}, // a line break is not a blank
        {"Été : Glaces 🍦", {"Été", "Été:Glaces 🍦"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(categoryAncestry(c.path), c.ancestry) << c.path.toStdString();
}

// The depth is the number of colons and the leaf is the text after the last one. Unlike in
// categoryAncestry, an empty level counts: "Auto:" has depth 1 and an empty leaf.
TEST(CategoryRowTest, DepthAndLeafComeFromTheColons)
{
    const struct {
        QString name;
        int depth;
        QString leaf;
    } cases[] = {
        {"Auto", 0, "Auto"},
        {"Auto:Fuel:Diesel", 2, "Diesel"},
        {"Auto:", 1, ""},
        {"Maison:Été", 1, "Été"},
    };
    for (const auto& c : cases) {
        const CategoryRow row {c.name, {}, false, false, {}};
        EXPECT_EQ(row.depth(), c.depth) << c.name.toStdString();
        EXPECT_EQ(row.leaf(), c.leaf) << c.name.toStdString();
    }
}

TEST_F(CategoryManagement, RowsAreListedWithTheirAttributesInNocaseOrder)
{
    // The 7 in is_income must read back as true, just as a 1 would.
    sql("INSERT INTO categories(name, description, is_income, is_tax, tax_form) VALUES"
        " ('Auto:Fuel', 'gas', 0, 1, 'Schedule C'), ('auto insurance', '', 7, 0, ''), ('Auto', '', 0, 0, "
        "'')");
    const QList<CategoryRow> rows = categoryRows(*store);
    // Ends the test when the size is wrong, since at() must not be called beyond the end of the
    // list.
    ASSERT_EQ(rows.size(), 3);
    // Without regard to case, "Auto" comes first as the shorter prefix, and then the space in
    // "auto insurance" sorts before the colon in "Auto:Fuel". A case-sensitive order would put
    // "auto insurance" last.
    EXPECT_EQ(rows.at(0), (CategoryRow {"Auto", "", false, false, ""}));
    EXPECT_EQ(rows.at(1), (CategoryRow {"auto insurance", "", true, false, ""}));
    EXPECT_EQ(rows.at(2), (CategoryRow {"Auto:Fuel", "gas", false, true, "Schedule C"}));
}

TEST_F(CategoryManagement, CreatingInsertsMissingParentsWithTheNewCategorysFlags)
{
    // Neither "Auto" nor "Auto:Car" exists yet, so this one call has to write three rows.
    ASSERT_TRUE(addCategory(*store, "Fuel", QString("Auto:Car"), "  kept as typed ", true, true, "1040"));
    EXPECT_EQ(texts(sortedNames()), texts({"Auto", "Auto:Car", "Auto:Car:Fuel"}));
    // The two parents take over the income and tax flags, but not the description or the tax form,
    // which belong to the new category alone.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name IN ('Auto', 'Auto:Car') AND is_income = 1"
                     " AND is_tax = 1 AND description = '' AND tax_form = ''"),
        2);
    // The bar marks where the description ends, so its untrimmed spaces at both ends show in the
    // comparison.
    EXPECT_EQ(column("SELECT description || '|' || tax_form FROM categories WHERE name = 'Auto:Car:Fuel'"),
        QStringList {"  kept as typed |1040"});
    EXPECT_TRUE(store->categoryNames().contains("Auto:Car:Fuel")) << "the store was reloaded";

    // Existing parents are left as they are; a tax form without the tax flag is not kept.
    ASSERT_TRUE(addCategory(*store, "Oil", QString("Auto:Car"), "", false, false, "1040"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name = 'Auto' AND is_income = 1"), 1);
    EXPECT_EQ(column("SELECT tax_form FROM categories WHERE name = 'Auto:Car:Oil'"), QStringList {""});
}

TEST_F(CategoryManagement, CreatingCleansTheNameAndRefusesTakenOrEmptyNames)
{
    // "Été" and "Œuvres" are here because SQLite's own NOCASE folds ASCII letters only, while a
    // taken name must be recognised for other letters too.
    sql("INSERT INTO categories(name) VALUES ('Food'), ('Été'), ('Maison'), ('Maison:Œuvres')");
    store->reload();
    // A colon typed into a name would open a new level, so it is stored as a hyphen: " Gas:
    // Station " becomes "Gas- Station". An empty parent means the top level, the same as no
    // parent. The message for a taken name gives the full path, as in “Maison:œuvres”.
    const struct {
        QString name;
        std::optional<QString> parent;
        std::optional<QString> error; // nothing: created as `stored`
        QString stored;
    } cases[] = {
        {" Gas: Station ", std::nullopt, std::nullopt, "Gas- Station"},
        {"Top", QString(""), std::nullopt, "Top"},
        {" \t ", std::nullopt, QString("The category needs a name."), ""},
        {"food", std::nullopt, QString("A category named “food” already exists."), ""},
        {"ÉTÉ", std::nullopt, QString("A category named “ÉTÉ” already exists."), ""},
        {"œuvres", QString("Maison"), QString("A category named “Maison:œuvres” already exists."), ""},
        {"Ete", std::nullopt, std::nullopt, "Ete"}, // accents make another name
    };
    for (const auto& c : cases) {
        // A message from an earlier case would otherwise still be there and be taken for this
        // one's.
        store->setErrorMessage(std::nullopt);
        // Accepted cases add rows that stay for the following ones, so the count is taken afresh
        // each time.
        const int before = int(scalar("SELECT COUNT(*) FROM categories"));
        const bool created = addCategory(*store, c.name, c.parent, "", false, false, "");
        EXPECT_EQ(created, !c.error) << c.name.toStdString();
        EXPECT_EQ(messageOf(*store), c.error.value_or(QString()).toStdString()) << c.name.toStdString();
        if (c.error)
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories"), before) << c.name.toStdString();
        else
            EXPECT_TRUE(sortedNames().contains(c.stored)) << c.name.toStdString();
    }
}

// A path belongs to the branch if it equals the old path or continues it with a colon.
// "Automobile" and "Auto Insurance" merely begin with the same letters, and "auto" differs in
// case, so all of these must stay.
TEST_F(CategoryManagement, RenamingRewritesTheSubtreeInAllSixColumnsAndNothingElse)
{
    fileEverywhere(
        {"Auto", "Auto:Fuel", "Auto:Fuel:Diesel", "Automobile", "auto", "auto:Fuel", "Auto Insurance"});
    // Payee rules lie outside the six tables and keep the old path, whereas the paths inside
    // splits_json are rewritten.
    sql("INSERT INTO payee_rules(pattern, payee, category) VALUES ('SHELL', 'Shell', 'Auto:Fuel');"
        "UPDATE scheduled SET splits_json = '[{\"category\":\"Auto:Fuel\"}]';");
    ASSERT_TRUE(updateCategory(*store, rowNamed("Auto"), " Car ", "", false, false, ""));
    expectEverywhere(
        {"Car", "Car:Fuel", "Car:Fuel:Diesel", "Automobile", "auto", "auto:Fuel", "Auto Insurance"});
    EXPECT_EQ(column("SELECT category FROM payee_rules"), QStringList {"Auto:Fuel"});
    // A series' split lines are entered later: they follow the rename like its category.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM scheduled WHERE splits_json <> '[{\"category\":\"Car:Fuel\"}]'"), 0);
}

TEST_F(CategoryManagement, RenamingHandlesNamesBeyondTheBasicPlane)
{
    // "🚗" is two UTF-16 units but one character to SQLite: a prefix length counted in UTF-16
    // units would miss every subcategory.
    fileEverywhere({"🚗 Auto", "🚗 Auto:Fuel", "🚗 Auto:Fuel:Été", "Café"});
    // To SQLite "🚗 Auto" has 6 characters, in UTF-16 it has 7 units. Comparing the first 7
    // characters of "🚗 Auto:Fuel" would give "🚗 Auto:", which doesn't equal the old path.
    ASSERT_TRUE(updateCategory(*store, rowNamed("🚗 Auto"), "Voiture 🚙", "", false, false, ""));
    expectEverywhere({"Voiture 🚙", "Voiture 🚙:Fuel", "Voiture 🚙:Fuel:Été", "Café"});
}

TEST_F(CategoryManagement, EditingAllowsACaseChangeButRefusesAnotherCategorysName)
{
    fileEverywhere({"Food", "Food:Snacks", "été", "Voyage"});
    // "FOOD" clashes with nothing but the category being edited, so the check for taken names has
    // to leave that row out. The second edit shows the same for an accented letter.
    ASSERT_TRUE(updateCategory(*store, rowNamed("Food"), "FOOD", "d", true, false, ""));
    ASSERT_TRUE(updateCategory(*store, rowNamed("été"), "Été", "", false, false, ""));
    expectEverywhere({"FOOD", "FOOD:Snacks", "Été", "Voyage"});
    // Description and income flag are joined into one text, so "d1" confirms both.
    EXPECT_EQ(
        column("SELECT description || is_income FROM categories WHERE name = 'FOOD'"), QStringList {"d1"});

    // Both refusals below must come before any write or reload, so the revision has to stay at
    // this value.
    const int revision = store->revision();
    EXPECT_FALSE(updateCategory(*store, rowNamed("Voyage"), "ÉTÉ", "changed", true, true, "x"));
    EXPECT_EQ(messageOf(*store), std::string("A category named “ÉTÉ” already exists."));
    EXPECT_FALSE(updateCategory(*store, rowNamed("Voyage"), "  ", "changed", true, true, "x"));
    EXPECT_EQ(messageOf(*store), std::string("The category needs a name."));
    expectEverywhere({"FOOD", "FOOD:Snacks", "Été", "Voyage"});
    // The refused edits also carried new attributes, and none of these may have been stored.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE description = 'changed'"), 0);
    EXPECT_EQ(store->revision(), revision);
}

TEST_F(CategoryManagement, EditingAttributesAloneWritesNoPaths)
{
    fileEverywhere({"Pay", "Pay:Bonus"});
    // Row 1 is "Pay:Bonus", since "Pay" sorts first. The name passed in is the last level, not the
    // path: with the parent kept, "Bonus" gives the same path again, and just the attributes
    // change.
    ASSERT_TRUE(updateCategory(*store, categoryRows(*store).at(1), "Bonus", "yearly", true, true, "W-2"));
    expectEverywhere({"Pay", "Pay:Bonus"});
    EXPECT_EQ(categoryRows(*store).at(1), (CategoryRow {"Pay:Bonus", "yearly", true, true, "W-2"}));
    // The store's own list knows the new income flag, so an edit without a rename still refreshes
    // it.
    EXPECT_TRUE(store->incomeCategories().contains("Pay:Bonus"));
}

// A move keeps the last level and replaces what stands before it, for the category and everything
// below it. The target may not be the category itself or lie inside its branch, and the resulting
// path may not be taken.
TEST_F(CategoryManagement, MovingFollowsTheRules)
{
    fileEverywhere(
        {"Auto", "Auto:Fuel", "Auto:Fuel:Diesel", "Auto Insurance", "Boat", "boat", "boat:Fuel", "Été"});
    // "Auto:Fuel" under "Boat" would become "Boat:Fuel", which is refused because "boat:Fuel"
    // differs from it in case alone.
    const struct {
        QString name;
        std::optional<QString> parent;
        bool ok;
        std::optional<QString> error;
    } refused[] = {
        {"Auto", QString("Auto:Fuel"), false,
            QString("A category can't be moved into itself or one of its own subcategories.")},
        {"Auto", QString("Auto"), false,
            QString("A category can't be moved into itself or one of its own subcategories.")},
        {"Auto:Fuel", QString("Boat"), false,
            QString("“Boat:Fuel” already exists, so “Fuel” can't be moved there.")},
        {"Été", QString("Auto:Fuel:Diesel"), true, std::nullopt}, // as a control, undone below
    };
    for (const auto& c : refused) {
        store->setErrorMessage(std::nullopt);
        EXPECT_EQ(moveCategory(*store, c.name, c.parent), c.ok) << c.name.toStdString();
        EXPECT_EQ(messageOf(*store), c.error.value_or(QString()).toStdString()) << c.name.toStdString();
    }
    // Without a parent the category goes to the top level, which undoes the control case and
    // restores the starting paths.
    ASSERT_TRUE(moveCategory(*store, "Auto:Fuel:Diesel:Été", std::nullopt));
    expectEverywhere(
        {"Auto", "Auto:Fuel", "Auto:Fuel:Diesel", "Auto Insurance", "Boat", "boat", "boat:Fuel", "Été"});

    // Already there: true, and nothing is written or reloaded.
    const int revision = store->revision();
    // The parent asked for is the present one, and for "Auto" at the top level an empty parent
    // counts as such.
    EXPECT_TRUE(moveCategory(*store, "Auto:Fuel", QString("Auto")));
    EXPECT_TRUE(moveCategory(*store, "Auto", QString("")));
    EXPECT_EQ(store->revision(), revision);

    // "Auto Insurance" begins with "Auto" but is not inside its branch, so it is a valid target.
    ASSERT_TRUE(moveCategory(*store, "Auto", QString("Auto Insurance")));
    expectEverywhere({"Auto Insurance:Auto", "Auto Insurance:Auto:Fuel", "Auto Insurance:Auto:Fuel:Diesel",
        "Auto Insurance", "Boat", "boat", "boat:Fuel", "Été"});
    // "Auto Insurance:Auto" is cut off the front of both paths in the branch, leaving "Fuel" and
    // "Fuel:Diesel", while the former parent stays in place.
    ASSERT_TRUE(moveCategory(*store, "Auto Insurance:Auto:Fuel", std::nullopt));
    expectEverywhere(
        {"Auto Insurance:Auto", "Fuel", "Fuel:Diesel", "Auto Insurance", "Boat", "boat", "boat:Fuel", "Été"});
}

TEST_F(CategoryManagement, MovingNonAsciiBranchesKeepsEveryColumnInStep)
{
    fileEverywhere({"Café", "Café:Thé 🍵", "Café:Thé 🍵:Vert", "Été", "Hiver", "HIVER", "HIVER:THÉ 🍵"});
    // "Hiver:Thé 🍵" is taken in another letter case.
    EXPECT_FALSE(moveCategory(*store, "Café:Thé 🍵", QString("Hiver")));
    // The clash is with "HIVER:THÉ 🍵", yet the message names the path the move would have
    // produced, in the spelling of the target.
    EXPECT_EQ(
        messageOf(*store), std::string("“Hiver:Thé 🍵” already exists, so “Thé 🍵” can't be moved there."));
    // The emoji ends the moved path, so a wrongly counted prefix would leave "Café:Thé 🍵:Vert"
    // behind.
    ASSERT_TRUE(moveCategory(*store, "Café:Thé 🍵", QString("Été")));
    expectEverywhere({"Café", "Été:Thé 🍵", "Été:Thé 🍵:Vert", "Été", "Hiver", "HIVER", "HIVER:THÉ 🍵"});
}

TEST_F(CategoryManagement, DeletingReassignsTheWholeSubtreeAndRemovesIt)
{
    const qint64 account = makeAccount("Checking");
    sql("INSERT INTO categories(name) VALUES ('Auto'), ('Auto:Fuel'), ('Auto:Fuel:Diesel'), ('Automobile'),"
        " ('Transport'), ('auto'), ('auto:Fuel');");
    for (const char* path : {"Auto", "Auto:Fuel:Diesel", "Automobile", "auto:Fuel"})
        makeTxn(account, "2024-01-01", -1, "", path);
    // This transaction has no category of its own. Its two split lines carry the categories.
    const qint64 split = makeTxn(account, "2024-01-01", -2, "", "");
    store->db()->run("INSERT INTO splits(txn_id, category, amount_cents) VALUES (?, 'Auto:Fuel', -1),"
                     " (?, 'Transport', -1)",
        {split, split});
    sql("INSERT INTO budget_items(category) VALUES ('Auto:Fuel')");
    store->reload();

    // The call's outcome is judged by the error message and the tables. Transactions and split
    // lines anywhere in the branch receive the target itself, so "Auto:Fuel:Diesel" becomes
    // "Transport" and not a subcategory of it.
    deleteCategory(*store, "Auto", QString("Transport"));
    EXPECT_EQ(messageOf(*store), "");
    EXPECT_EQ(texts(sortedNames()), texts({"Automobile", "Transport", "auto", "auto:Fuel"}));
    EXPECT_EQ(
        texts(pathsOf("transactions")), texts({"Transport", "Transport", "Automobile", "auto:Fuel", ""}));
    EXPECT_EQ(texts(pathsOf("splits")), texts({"Transport", "Transport"}));
    EXPECT_EQ(texts(pathsOf("budget_items")), texts({"Auto:Fuel"})) << "budget items keep the name";

    // Without a target the category is emptied, which also reaches the rows that the first
    // deletion moved to "Transport".
    deleteCategory(*store, "Transport", std::nullopt);
    EXPECT_EQ(texts(pathsOf("transactions")), texts({"", "", "Automobile", "auto:Fuel", ""}));
    EXPECT_EQ(texts(pathsOf("splits")), texts({"", ""}));
}

TEST_F(CategoryManagement, DeletingRefusesATargetInsideTheDeletedBranch)
{
    fileEverywhere({"Auto", "Auto:Fuel", "Auto Insurance", "🎉 Fête", "🎉 Fête:Gâteau"});
    // The first pair spells out its type because the type of the whole list is deduced from it.
    for (const auto& [name, target] :
        {std::pair<QString, QString> {"Auto", "Auto:Fuel"}, {"Auto", "Auto"}, {"🎉 Fête", "🎉 Fête:Gâteau"}}) {
        store->setErrorMessage(std::nullopt);
        const int revision = store->revision();
        deleteCategory(*store, name, target);
        // The target fills %1 and the deleted category %2.
        EXPECT_EQ(messageOf(*store),
            QString("The transactions can't be moved to “%1”, because it is deleted together with “%2”.")
                .arg(target, name)
                .toStdString());
        EXPECT_EQ(store->revision(), revision);
        expectEverywhere({"Auto", "Auto:Fuel", "Auto Insurance", "🎉 Fête", "🎉 Fête:Gâteau"});
    }

    // A name that merely begins like the deleted one is not inside its branch.
    store->setErrorMessage(std::nullopt);
    deleteCategory(*store, "Auto", QString("Auto Insurance"));
    EXPECT_EQ(messageOf(*store), "");
    // The first two rows were moved, and the third was already filed under the target.
    EXPECT_EQ(texts(pathsOf("transactions")),
        texts({"Auto Insurance", "Auto Insurance", "Auto Insurance", "🎉 Fête", "🎉 Fête:Gâteau"}));
    deleteCategory(*store, "🎉 Fête", QString("Auto Insurance"));
    EXPECT_EQ(texts(sortedNames()), texts({"Auto Insurance"}));
    // With both branches gone, all five split lines have ended up under the one remaining
    // category.
    EXPECT_EQ(texts(pathsOf("splits")), texts(QStringList(5, "Auto Insurance")));
}

// The count for "Home" is 4: the transactions "Home" and "Home:Rent" plus the split lines
// "Home:Power" and "Home:Water". "Homework" is outside the branch, and "home" finds nothing
// because case matters here.
TEST_F(CategoryManagement, UseCountsCoverTheSubtreeAndEachSplitLine)
{
    const qint64 account = makeAccount("Checking");
    makeTxn(account, "2024-01-01", -1, "", "Home");
    makeTxn(account, "2024-01-01", -1, "", "Home:Rent");
    makeTxn(account, "2024-01-01", -1, "", "Homework");
    // Used as a LIKE pattern, "50%" would also match "50X:x". The expected count of 1 requires the
    // percent sign to be taken literally, and likewise the underscore in "a_b".
    makeTxn(account, "2024-01-01", -1, "", "50%:x");
    makeTxn(account, "2024-01-01", -1, "", "50X:x");
    makeTxn(account, "2024-01-01", -1, "", "a_b");
    makeTxn(account, "2024-01-01", -1, "", "🏠:Été");
    // Its own category is empty, so just its three split lines are counted, each by itself.
    const qint64 split = makeTxn(account, "2024-01-01", -3, "", "");
    store->db()->run("INSERT INTO splits(txn_id, category, amount_cents) VALUES (?, 'Home:Power', -1),"
                     " (?, 'Home:Water', -1), (?, 'Food', -1)",
        {split, split, split});
    const struct {
        QString name;
        int count;
    } cases[] = {
        {"Home", 4},
        {"Home:Rent", 1},
        {"home", 0},
        {"50%", 1},
        {"a%", 0},
        {"a_", 0},
        {"🏠", 1},
        {"Nothing", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(categoryUseCount(*store, c.name), c.count) << c.name.toStdString();
}

TEST_F(CategoryManagement, AFailingRenameLeavesEveryTableAsItWas)
{
    fileEverywhere({"Auto", "Auto:Fuel"});
    breakUpdatesOf("budget_income"); // the last table the rename rewrites
    const int revision = store->revision();
    // The failure comes after the other tables have been rewritten. RAISE(ABORT) undoes the
    // current statement alone, so the earlier ones go back only if all of them share one
    // transaction.
    EXPECT_FALSE(updateCategory(*store, categoryRows(*store).at(0), "Car", "new", false, false, ""));
    EXPECT_EQ(messageOf(*store), std::string("disk on fire"));
    EXPECT_EQ(store->revision(), revision);
    expectEverywhere({"Auto", "Auto:Fuel"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE description = 'new'"), 0);

    // The trigger is still in place, so a move has to fail and roll back in the same way.
    EXPECT_FALSE(moveCategory(*store, "Auto:Fuel", std::nullopt));
    expectEverywhere({"Auto", "Auto:Fuel"});
}

TEST_F(CategoryManagement, AFailingDeleteOrCreateLeavesEverythingAsItWas)
{
    fileEverywhere({"Auto", "Auto:Fuel"});
    // Deleting "Auto" must empty the category of split lines, and that update is what fails here.
    breakUpdatesOf("splits");
    deleteCategory(*store, "Auto", std::nullopt);
    EXPECT_EQ(messageOf(*store), std::string("disk on fire"));
    expectEverywhere({"Auto", "Auto:Fuel"});

    store->setErrorMessage(std::nullopt);
    // The condition matches the full new path alone, so the rows for "Boat" and "Boat:Deck" are
    // accepted and have to be taken back when the last insert fails.
    sql("CREATE TRIGGER no_fuel BEFORE INSERT ON categories WHEN NEW.name = 'Boat:Deck:Fuel'"
        " BEGIN SELECT RAISE(ABORT, 'no fuel'); END;");
    EXPECT_FALSE(addCategory(*store, "Fuel", QString("Boat:Deck"), "", false, false, ""));
    EXPECT_EQ(messageOf(*store), std::string("no fuel"));
    EXPECT_EQ(texts(sortedNames()), texts({"Auto", "Auto:Fuel"})) << "the parents went back too";
}

TEST_F(CategoryManagement, WithoutAFileNothingHappens)
{
    // The database is held here until the test ends, while the store works without one.
    auto database = store->takeDatabase();
    store->setDatabase(nullptr);
    EXPECT_TRUE(categoryRows(*store).isEmpty());
    EXPECT_FALSE(addCategory(*store, "A", std::nullopt, "", false, false, ""));
    EXPECT_FALSE(updateCategory(*store, CategoryRow {"A", "", false, false, ""}, "B", "", false, false, ""));
    EXPECT_FALSE(moveCategory(*store, "A:B", std::nullopt));
    // With a file open this target would be refused with a message, as it lies inside the deleted
    // branch. Here the missing file comes first.
    deleteCategory(*store, "A", QString("A:B"));
    EXPECT_EQ(categoryUseCount(*store, "A"), 0);
    // A missing file is not reported as an error: the calls do nothing and return an empty result.
    EXPECT_EQ(messageOf(*store), "");
}

} // namespace
