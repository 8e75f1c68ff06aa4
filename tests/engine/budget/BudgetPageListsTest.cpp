/*
 * Checks which categories and groups are offered for budget lines, and how many subcategories a
 * line takes in. The tests share the categories written in SetUp and pass in a freshly loaded
 * plan; where a month is given, only the items active in it count.
 */
#include "BudgetFixture.h"

#include "budget/BudgetPageLists.h"

using namespace vesmor;

namespace {

class BudgetPageLists : public test::BudgetFixture {
protected:
    void SetUp() override
    {
        BudgetFixture::SetUp();
        // Food and food are both stored, so a comparison that ignored case would merge them and
        // fail the tests below.
        categories(
            {"Food", "food", "Food:Dining", "Food:Dining:Late", "Food:Snacks", "Food:Snacks:Chips", "Rent"});
        categories({"Salary", "Salary:Bonus"}, true);
    }
};

TEST_F(BudgetPageLists, AnEmptyPlanOffersEveryExpenseCategory)
{
    QStringList offered = availableBudgetCategories(*store, plan(), month("2024-05"));
    offered.sort();
    EXPECT_EQ(offered,
        (QStringList {
            "Food", "Food:Dining", "Food:Dining:Late", "Food:Snacks", "Food:Snacks:Chips", "Rent", "food"}));
    EXPECT_TRUE(budgetGroupNames(plan()).isEmpty());
    EXPECT_EQ(incomeCategoryNames(*store), (QStringList {"Salary", "Salary:Bonus"}));
}

TEST_F(BudgetPageLists, ActiveItemsAreNotOfferedAndGroupsKeepFirstAppearance)
{
    item("Food", 100, "2024-01", BudgetFreq::monthly, "Daily");
    item("Rent", 100, "2024-06", BudgetFreq::monthly, "Home"); // starts later
    item("food", 100, "2024-01", BudgetFreq::monthly, "daily");
    item("Food:Snacks", 100, "2024-01", BudgetFreq::monthly, "Daily");
    // An item is already out in the month named by ends_month, so food is free again in May 2024
    // itself.
    sql("UPDATE budget_items SET ends_month = '2024-05' WHERE category = 'food'");
    QStringList offered = availableBudgetCategories(*store, plan(), month("2024-05"));
    offered.sort();
    // Names that differ only in case are different names; an item that ended is offered again.
    EXPECT_EQ(
        offered, (QStringList {"Food:Dining", "Food:Dining:Late", "Food:Snacks:Chips", "Rent", "food"}));
    EXPECT_EQ(activeBudgetCategories(plan(), month("2024-05")), (QStringList {"Food", "Food:Snacks"}));
    EXPECT_EQ(budgetGroupNames(plan()), (QStringList {"Daily", "Home", "daily"}));
}

TEST_F(BudgetPageLists, SubcategoriesRollIntoTheirNearestBudgetLine)
{
    item("Food", 100, "2024-01");
    item("Food:Snacks", 100, "2024-01");
    // Food takes in Dining and Dining:Late. Snacks has a line of its own and keeps Chips, so
    // neither counts here.
    EXPECT_EQ(budgetSubcategoryCount(*store, plan(), month("2024-05"), "Food"), 2);
    EXPECT_EQ(budgetSubcategoryCount(*store, plan(), month("2024-05"), "Food:Snacks"), 1);
    EXPECT_EQ(budgetSubcategoryCount(*store, plan(), month("2024-05"), "Rent"), 0);
    // Neither item has started in May 2023, so there is no line to roll into.
    EXPECT_EQ(budgetSubcategoryCount(*store, plan(), month("2023-05"), "Food"), 0);
}

} // namespace
