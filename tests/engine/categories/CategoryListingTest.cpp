/*
 * Covers the rules behind the category and tag lists: which rows are shown, where a category may
 * be moved, which ones are left after a delete, and the wording of the messages. The functions
 * work on rows passed in, so a small fixed tree and a few tags stand in for stored data. A
 * category's place in the tree comes from its name alone, with a colon between the pieces, and the
 * tests keep coming back to names that merely begin alike.
 */
#include "categories/CategoryListing.h"
#include "categories/TagListing.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Auto Insurance begins like Auto but is not below it, and Fuel occurs under two parents. Rows are
// listed with each branch directly after its parent.
QList<CategoryRow> tree()
{
    QList<CategoryRow> rows;
    for (const char* name :
        {"Auto", "Auto:Fuel", "Auto:Fuel:Diesel", "Auto Insurance", "Boat", "Boat:Fuel", "Food"}) {
        CategoryRow row;
        row.name = QString::fromUtf8(name);
        rows.append(row);
    }
    return rows;
}

QStringList names(const QList<CategoryRow>& rows)
{
    QStringList result;
    for (const CategoryRow& row : rows)
        result.append(row.name);
    return result;
}

QSet<QString> set(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

TEST(CategoryListing, ShowsTheRowsAFilterOrTheCollapsedBranchesLeave)
{
    struct Case {
        const char* filter;
        QStringList collapsed;
        QStringList expected;
    };
    // The filter is matched against the whole path, so Auto:Fuel:Diesel is found by "fuel" too.
    // Blanks around it are trimmed, including the no-break space, which fromUtf8 has to decode
    // first.
    const QList<Case> cases {
        {"", {}, names(tree())},
        // A collapsed branch keeps its own row; a name that only begins alike stays.
        {"", {"Auto"}, {"Auto", "Auto Insurance", "Boat", "Boat:Fuel", "Food"}},
        {"", {"Auto:Fuel"}, {"Auto", "Auto:Fuel", "Auto Insurance", "Boat", "Boat:Fuel", "Food"}},
        // Filtering ignores collapsing and shows matches without their parents.
        {"fuel", {"Auto"}, {"Auto:Fuel", "Auto:Fuel:Diesel", "Boat:Fuel"}},
        {" \tFUEL\u00a0 ", {}, {"Auto:Fuel", "Auto:Fuel:Diesel", "Boat:Fuel"}},
        {"zzz", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(
            names(CategoryListing::shown(tree(), QString::fromUtf8(c.filter), set(c.collapsed))), c.expected);
    }
}

TEST(CategoryListing, CollapsingEveryParentLeavesTheTopLevel)
{
    const QSet<QString> parents = CategoryListing::parentNames(tree());
    // A parent is a row with others below it, at any depth. Auto Insurance does not make Auto a
    // parent; Auto:Fuel does, and has a child itself.
    EXPECT_EQ(parents, set({"Auto", "Auto:Fuel", "Boat"}));
    // The parents found can be passed straight back as the collapsed set. Auto:Fuel disappears as
    // well, as it lies inside the collapsed Auto.
    EXPECT_EQ(names(CategoryListing::shown(tree(), {}, parents)),
        QStringList({"Auto", "Auto Insurance", "Boat", "Food"}));
}

TEST(CategoryListing, MoveTargetsLeaveOutTheBranchAndItsParent)
{
    // A branch cannot go under itself, which rules out Auto:Fuel and its Diesel, and Auto is
    // already its parent. Food is at the top level, so it loses just its own row from the targets.
    EXPECT_EQ(CategoryListing::moveTargets(tree(), "Auto:Fuel"),
        QStringList({"Auto Insurance", "Boat", "Boat:Fuel", "Food"}));
    EXPECT_EQ(CategoryListing::moveTargets(tree(), "Food"),
        QStringList({"Auto", "Auto:Fuel", "Auto:Fuel:Diesel", "Auto Insurance", "Boat", "Boat:Fuel"}));
}

TEST(CategoryListing, DeleteTargetsAreTheCategoriesThatSurvive)
{
    // The whole branch goes with its top row, so none of the three Auto rows is offered, while
    // Auto Insurance survives.
    EXPECT_EQ(CategoryListing::survivors(tree(), "Auto"),
        QStringList({"Auto Insurance", "Boat", "Boat:Fuel", "Food"}));
    EXPECT_EQ(CategoryListing::deleteExplanation(1).toStdString(),
        "1 transaction or split lines use it or its subcategories. Subcategories are deleted too.");
    EXPECT_EQ(CategoryListing::deleteExplanation(0).toStdString(),
        "No transactions use this category. Its subcategories are deleted too.");
}

TEST(CategoryListing, MovedNameAndDropsThatNameNoCategory)
{
    // The new parent comes first and the moved category second, and just the last piece of the old
    // path is kept. Pieces left empty by a trailing colon are skipped, so "Auto:" still gives
    // Boat:Auto.
    EXPECT_EQ(CategoryListing::nameAfterMove("Boat", "Auto:Fuel"), "Boat:Fuel");
    EXPECT_EQ(CategoryListing::nameAfterMove("Boat", "Food"), "Boat:Food");
    EXPECT_EQ(CategoryListing::nameAfterMove("Boat", "Auto:"), "Boat:Auto");
    EXPECT_TRUE(CategoryListing::namesRow(tree(), "Auto:Fuel"));
    // A dropped text has to equal a row's name exactly. Another letter case, foreign text or two
    // names on separate lines are refused.
    for (const char* stray : {"", "auto:fuel", "Some text from a browser", "Auto:Fuel\nFood"})
        EXPECT_FALSE(CategoryListing::namesRow(tree(), QString::fromUtf8(stray))) << stray;
}

TEST(TagListing, FiltersAndExplainsAnEmptyList)
{
    const QList<TagRow> rows {{"Food", 2}, {"fondue", 1}, {"Travel", 0}};
    // The filter is trimmed and ignores letter case, so "  FO " finds Food and fondue.
    EXPECT_EQ(TagListing::shown(rows, "  FO ").size(), 2);
    EXPECT_EQ(TagListing::shown(rows, "").size(), 3);
    EXPECT_TRUE(TagListing::shown(rows, "xyz").isEmpty());
    // The message depends on the full list and not on the filtered one: with tags present it
    // blames the filter, without them it suggests creating one.
    EXPECT_EQ(TagListing::emptyMessage(rows), "No matching tags.");
    EXPECT_EQ(TagListing::emptyMessage({}), "No tags yet. Choose New Tag… to create one.");
}

TEST(TagListing, CountsInWords)
{
    struct Case {
        int uses;
        const char* usesText;
        const char* explanation;
    };
    // One is the only count here with singular wording; zero takes the plural in the short text
    // and a sentence of its own in the explanation. Large numbers are written without a thousands
    // separator.
    const Case cases[] {
        {0, "0 uses", "No transactions use this tag."},
        {1, "1 use",
            "It will be removed from 1 transaction or split line. The transactions themselves are not "
            "changed."},
        {1234, "1234 uses",
            "It will be removed from 1234 transaction or split lines. The transactions themselves are not "
            "changed."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagListing::usesText(c.uses).toStdString(), c.usesText);
        EXPECT_EQ(TagListing::deleteExplanation(c.uses).toStdString(), c.explanation);
    }
}

TEST(TagListing, RenameTurnsCommasIntoBlanksAndNothingIntoADelete)
{
    // The comma becomes a blank and the ends are trimmed, so " a,b " gives "a b".
    EXPECT_EQ(TagListing::renameReplacement(" a,b "), std::optional<QString>("a b"));
    EXPECT_EQ(TagListing::renameReplacement("Trip"), std::optional<QString>("Trip"));
    // Once the commas are blanks nothing is left of the name, and the answer is no value instead
    // of an empty text, so a caller can tell this case apart.
    EXPECT_EQ(TagListing::renameReplacement(" , ,"), std::nullopt);
}

} // namespace
