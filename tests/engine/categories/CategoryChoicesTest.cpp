/*
 * Checks the list a category picker offers for a typed text: which categories match, in what
 * order, and when entries for no category or a new one join them. Every test passes the full
 * names, the text and a set of rules to categoryChoices and reads the entries it returns. The
 * rules switch the extra entries on or off and can change how a path is shown.
 */
#include "categories/CategoryChoices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vesmor;

namespace {

std::vector<std::string> titles(const QList<CategoryChoice>& entries)
{
    std::vector<std::string> result;
    for (const CategoryChoice& entry : entries)
        result.push_back(entry.title.toStdString());
    return result;
}

const QStringList choices {"Auto:Fuel", "Food:Restaurants", "Fuel Tax", "Home"};

} // namespace

TEST(CategoryChoices, SearchesRankBeginningsThenWordsThenTheRest)
{
    const CategoryChoiceRules rules {"(none)", true, false, {}};
    // Fuel Tax begins with the text and comes first, although Auto:Fuel stands before it in the
    // list; there only the piece after the colon begins with it.
    EXPECT_EQ(
        titles(categoryChoices(choices, "fu", rules)), (std::vector<std::string> {"Fuel Tax", "Auto:Fuel"}));
    // Blanks and tabs around the text are dropped and letter case is ignored, and a match inside a
    // word still counts.
    EXPECT_EQ(
        titles(categoryChoices(choices, "  RANT\t", rules)), (std::vector<std::string> {"Food:Restaurants"}));
    EXPECT_EQ(titles(categoryChoices(choices, "tax", rules)), (std::vector<std::string> {"Fuel Tax"}));
    EXPECT_EQ(titles(categoryChoices(choices, ":fuel", rules)), (std::vector<std::string> {"Auto:Fuel"}));
    EXPECT_TRUE(categoryChoices(choices, "zzz", rules).isEmpty());
}

TEST(CategoryChoices, TheNoneAndNewEntries)
{
    CategoryChoiceRules rules {"(none)", true, true, {}};
    const QList<CategoryChoice> unsearched = categoryChoices(choices, "  ", rules);
    // Text of blanks alone is no search: the four categories follow the none entry, and no new
    // entry is offered.
    ASSERT_EQ(unsearched.size(), 5);
    EXPECT_EQ(unsearched[0], (CategoryChoice {"none", "(none)", ""}));
    EXPECT_EQ(unsearched[1], (CategoryChoice {"c:Auto:Fuel", "Auto:Fuel", "Auto:Fuel"}));

    const QList<CategoryChoice> typed = categoryChoices(choices, " Fuel Card ", rules);
    // No category contains the text, and neither does the none entry, so the new entry stands
    // alone with the trimmed name as its value.
    ASSERT_EQ(typed.size(), 1);
    EXPECT_EQ(typed[0], (CategoryChoice {"new", "Use new category “Fuel Card”", "Fuel Card"}));
    EXPECT_EQ(titles(categoryChoices(choices, "fuel tax", rules)), (std::vector<std::string> {"Fuel Tax"}))
        << "no new entry for a name that exists in another letter case";

    rules.allowNone = false;
    rules.label = [](const QString& path) { return path.section(u':', -1); };
    EXPECT_EQ(titles(categoryChoices(choices, "", rules)),
        (std::vector<std::string> {"Fuel", "Restaurants", "Fuel Tax", "Home"}));
}

TEST(CategoryChoices, LongListsAreCut)
{
    QStringList many;
    // The zero-padded numbers keep the names in the same order as text and as numbers.
    for (int i = 0; i < 350; ++i)
        many << QStringLiteral("Cat %1").arg(i, 3, 10, QLatin1Char('0'));
    const CategoryChoiceRules rules {"(none)", false, true, {}};
    const QList<CategoryChoice> unsearched = categoryChoices(many, "", rules);
    ASSERT_EQ(unsearched.size(), 300);
    EXPECT_EQ(unsearched.last().value, "Cat 299");
    const QList<CategoryChoice> searched = categoryChoices(many, "cat", rules);
    // A search is cut at 200 matches, sooner than the 300 of the unsearched list. The new entry
    // comes on top of that limit and stays last, so a long list cannot push it out.
    ASSERT_EQ(searched.size(), 201);
    EXPECT_EQ(searched.last().id, "new");
}
