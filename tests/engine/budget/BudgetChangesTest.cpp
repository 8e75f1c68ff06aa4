/*
 * Runs the budget's write operations against a database and reads the results back through freshly
 * loaded plans or plain SQL. An amount has two forms: a row in budget_amounts that holds from its
 * month on, and a row in budget_overrides that replaces it for a single month. The tests follow
 * how the two interact when amounts are set, copied from the month before or applied from
 * templates. Forced insert failures show that a change which stops halfway leaves the tables and
 * the store's revision as they were, with the error message set.
 */
#include "BudgetFixture.h"

#include "budget/BudgetHistory.h"

using namespace vesmor;

namespace {

class BudgetChanges : public test::BudgetFixture {
protected:
    // Loads the plan anew on each call, so the answer comes from what is stored and not from a
    // plan taken before the change. Empty means that no item has this id.
    std::optional<qint64> amountIn(qint64 id, const char* key)
    {
        const BudgetPlan loaded = plan();
        for (const BudgetItem& candidate : loaded.items) {
            if (candidate.id == id)
                return loaded.amount(candidate, month(key));
        }
        return std::nullopt;
    }
    // Gives a default item when the category is missing, so a check on its fields then fails by
    // value instead of stopping the test.
    BudgetItem itemNamed(const QString& category)
    {
        for (const BudgetItem& candidate : plan().items) {
            if (candidate.category == category)
                return candidate;
        }
        return {};
    }
};

TEST_F(BudgetChanges, NewItemsGoAfterTheHighestPositionEvenAfterDeletions)
{
    const int before = store->revision();
    item("Food", 100, "2024-05");
    EXPECT_EQ(store->revision(), before + 1);
    EXPECT_EQ(scalar("SELECT sort_order FROM budget_items WHERE category = 'Food'"), 1);
    item("Rent", 100, "2024-05");
    item("Fuel", 100, "2024-05");
    // Fuel stays at position 3, so Gifts gets 3 + 1 = 4. A position taken from the number of
    // remaining rows would be 2 and would put Gifts before Fuel.
    sql("DELETE FROM budget_items WHERE category IN ('Food', 'Rent')");
    item("Gifts", 100, "2024-05");
    EXPECT_EQ(scalar("SELECT sort_order FROM budget_items WHERE category = 'Gifts'"), 4);
    EXPECT_TRUE(addBudgetItem(
        *store, "Fees", "Bank", BudgetFreq::annual, BudgetCostType::nonMonthly, 5, month("2024-05")));
    // The empty field between the two bars is ends_month: a new item has no end.
    EXPECT_EQ(
        rows("SELECT category, grp, freq, ends_month, cost_type FROM budget_items WHERE category = 'Fees'"),
        QStringList {"Fees|Bank|annual||nonMonthly"});
    EXPECT_EQ(
        rows("SELECT month, cents FROM budget_amounts WHERE item_id = (SELECT MAX(id) FROM budget_items)"),
        QStringList {"2024-05|5"});
}

TEST_F(BudgetChanges, AnAmountForOneMonthOrFromAMonthOn)
{
    const qint64 food = item("Food", 4000, "2024-01");
    // The last argument picks the form: true sets this month alone, false sets the amount from
    // this month on.
    EXPECT_TRUE(setBudgetAmount(*store, food, 5000, month("2024-03"), true));
    EXPECT_EQ(amountIn(food, "2024-03"), 5000);
    EXPECT_EQ(amountIn(food, "2024-04"), 4000);

    // June is set before March so that the March change has a later amount to leave alone. The
    // result is 4000 up to February, 6000 from March to May and 7000 from June. The March change
    // also drops the 5000 override, which would otherwise keep hiding the new amount in that
    // month.
    EXPECT_TRUE(setBudgetAmount(*store, food, 7000, month("2024-06"), false));
    EXPECT_TRUE(setBudgetAmount(*store, food, 6000, month("2024-03"), false));
    EXPECT_EQ(count("budget_overrides"), 0);
    EXPECT_EQ(amountIn(food, "2024-02"), 4000);
    EXPECT_EQ(amountIn(food, "2024-03"), 6000);
    EXPECT_EQ(amountIn(food, "2024-05"), 6000);
    EXPECT_EQ(amountIn(food, "2024-06"), 7000);
}

TEST_F(BudgetChanges, SettingAnAmountFromAMonthOnIsAllOrNothing)
{
    const qint64 food = item("Food", 4000, "2024-01");
    setBudgetAmount(*store, food, 5000, month("2024-03"), true);
    // The override is removed before the new amount is inserted, so failing this insert stops the
    // change between its two steps.
    failOn("INSERT ON budget_amounts");
    const int before = store->revision();
    EXPECT_FALSE(setBudgetAmount(*store, food, 6000, month("2024-03"), false));
    // The override the first statement removed is back: March still reads 50.00.
    EXPECT_EQ(amountIn(food, "2024-03"), 5000);
    EXPECT_EQ(store->revision(), before);
    EXPECT_EQ(store->errorMessage(), "forced failure");
}

TEST_F(BudgetChanges, CostTypeAndSection)
{
    const qint64 food = item("Food", 4000, "2024-01");
    EXPECT_TRUE(setBudgetCostType(*store, food, BudgetCostType::fixed));
    EXPECT_TRUE(setBudgetGroup(*store, food, "Daily"));
    EXPECT_EQ(itemNamed("Food").costType, "fixed");
    EXPECT_EQ(itemNamed("Food").group, "Daily");
}

TEST_F(BudgetChanges, StoppingAnItemEndsItOrDeletesIt)
{
    item("Food", 4000, "2024-03");
    const BudgetPlan before = plan();
    // Food started in March, so stopping it in April keeps the item and sets its end month. That
    // way March keeps its budget.
    EXPECT_TRUE(removeBudgetItem(*store, itemNamed("Food"), before, month("2024-04")));
    EXPECT_EQ(itemNamed("Food").endsMonth, "2024-04");
    EXPECT_TRUE(plan().isActive(itemNamed("Food"), month("2024-03")));

    item("Rent", 100, "2024-03");
    setBudgetAmount(*store, itemNamed("Rent").id, 200, month("2024-03"), true);
    // Rent starts in the very month it is stopped, so no earlier month needs it and the item is
    // deleted along with its amount and override. The one amount left in the table is Food's.
    EXPECT_TRUE(removeBudgetItem(*store, itemNamed("Rent"), plan(), month("2024-03")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM budget_items WHERE category = 'Rent'"), 0);
    EXPECT_EQ(count("budget_amounts"), 1);
    EXPECT_EQ(count("budget_overrides"), 0);
}

TEST_F(BudgetChanges, StoppingAnIncomeSourceEndsItOrDeletesIt)
{
    income("Salary", 100, IncomeFreq::monthly, "2024-03");
    income("Bonus", 100, IncomeFreq::monthly, "2024-04");
    const BudgetPlan loaded = plan();
    // The plan lists Bonus before Salary although Salary was added first. Both indexes stay valid
    // after the first removal because loaded is a copy taken before it. Salary has March to keep
    // and is ended, while Bonus starts in April and is deleted.
    EXPECT_TRUE(removeIncomeSource(*store, loaded.income[1], month("2024-04"))); // Salary
    EXPECT_TRUE(removeIncomeSource(*store, loaded.income[0], month("2024-04"))); // Bonus
    EXPECT_EQ(rows("SELECT name, end_month FROM budget_income"), QStringList {"Salary|2024-04"});
}

TEST_F(BudgetChanges, CopyingLastMonthOverridesOnlyWhatDiffers)
{
    const qint64 food = item("Food", 4000, "2024-01");
    const qint64 rent = item("Rent", 9000, "2024-01");
    const qint64 fuel = item("Fuel", 300, "2024-05");
    setBudgetAmount(*store, food, 4500, month("2024-05"), false);
    int before = store->revision();
    // Food had 4000 in April and 4500 in May, so it alone gets an override. Rent is equal in both
    // months, and Fuel has no April amount to copy. June still reads 4500 because an override
    // covers just its own month.
    EXPECT_EQ(copyPreviousBudget(*store, plan(), month("2024-05")), 1);
    EXPECT_EQ(store->revision(), before + 1);
    EXPECT_EQ(amountIn(food, "2024-05"), 4000);
    EXPECT_EQ(amountIn(food, "2024-06"), 4500);
    EXPECT_EQ(amountIn(rent, "2024-05"), 9000);
    EXPECT_EQ(amountIn(fuel, "2024-05"), 300);

    before = store->revision();
    // With Food now equal to April there is nothing to write, which gives 0 and not the empty
    // result that stands for a failure. The revision goes up all the same.
    EXPECT_EQ(copyPreviousBudget(*store, plan(), month("2024-05")), 0);
    EXPECT_EQ(store->revision(), before + 1);
}

TEST_F(BudgetChanges, AFailedCopyOrApplyIsNotNothingChanged)
{
    const qint64 food = item("Food", 4000, "2024-01");
    setBudgetAmount(*store, food, 4500, month("2024-05"), false);
    item("Rent", 9000, "2024-01");
    setBudgetAmount(*store, itemNamed("Rent").id, 9500, month("2024-05"), false);
    // The condition lets Food's override of 4000 in and stops at Rent's 9000, so there is already
    // a written row to take back when the copy fails.
    failOn("INSERT ON budget_overrides", "NEW.cents = 9000");
    const int before = store->revision();
    EXPECT_EQ(copyPreviousBudget(*store, plan(), month("2024-05")), std::nullopt);
    EXPECT_EQ(count("budget_overrides"), 0); // Food's override went back too
    EXPECT_EQ(store->revision(), before);
    EXPECT_TRUE(store->errorMessage());

    // Rent is 9500 in May, so the template's 9000 needs an override and hits the same forced
    // failure.
    const BudgetTemplate lean {1, "Lean", {{"Food", 100}, {"Rent", 9000}}};
    EXPECT_EQ(applyBudgetTemplate(*store, lean, plan(), month("2024-05"), true), std::nullopt);
    EXPECT_EQ(count("budget_overrides"), 0);
}

TEST_F(BudgetChanges, TemplatesSaveActiveAmountsAndReplaceByNameInAnyCase)
{
    const qint64 food = item("Food", 4000, "2024-01");
    item("Rent", 9000, "2024-01");
    item("Later", 100, "2024-09");
    setBudgetAmount(*store, food, 4200, month("2024-05"), true);
    // The first save takes April's amounts. The second differs in name only by case, so it
    // replaces the first, and its May figures include Food's override of 4200. Later starts in
    // September and is in neither.
    EXPECT_TRUE(saveBudgetTemplate(*store, "Lean", plan(), month("2024-04")));
    EXPECT_TRUE(saveBudgetTemplate(*store, "lean", plan(), month("2024-05")));
    ASSERT_EQ(plan().templates.size(), 1);
    const BudgetTemplate saved = plan().templates[0];
    EXPECT_EQ(saved.name, "lean");
    EXPECT_EQ(saved.amounts, (QMap<QString, qint64> {{"Food", 4200}, {"Rent", 9000}}));
    EXPECT_TRUE(deleteBudgetTemplate(*store, saved.id));
    EXPECT_TRUE(plan().templates.isEmpty());
}

TEST_F(BudgetChanges, ApplyingATemplateCountsOnlyWhatChanged)
{
    const qint64 food = item("Food", 4000, "2024-01");
    const qint64 rent = item("Rent", 9000, "2024-01");
    // Amounts equal to the current ones don't count, and a category without a budget item is
    // skipped instead of being created.
    const BudgetTemplate same {1, "Same", {{"Food", 4000}, {"Rent", 9000}, {"Nothing budgeted", 5}}};
    EXPECT_EQ(applyBudgetTemplate(*store, same, plan(), month("2024-05"), true), 0);

    const BudgetTemplate lean {2, "Lean", {{"Food", 3000}, {"Rent", 9000}, {"Nothing budgeted", 5}}};
    EXPECT_EQ(applyBudgetTemplate(*store, lean, plan(), month("2024-05"), true), 1);
    EXPECT_EQ(amountIn(food, "2024-05"), 3000);
    EXPECT_EQ(amountIn(food, "2024-06"), 4000);

    // Applied from May on, both amounts differ: Food from its May override of 3000 and Rent from
    // 9000. Food's override has to go as well, or May would still read 3000.
    const BudgetTemplate rich {3, "Rich", {{"Food", 5000}, {"Rent", 9500}}};
    EXPECT_EQ(applyBudgetTemplate(*store, rich, plan(), month("2024-05"), false), 2);
    EXPECT_EQ(amountIn(food, "2024-05"), 5000);
    EXPECT_EQ(amountIn(food, "2024-09"), 5000);
    EXPECT_EQ(amountIn(rent, "2024-04"), 9000);
    EXPECT_EQ(count("budget_overrides"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM budget_items"), 2);
}

TEST_F(BudgetChanges, SeveralItemsAtOnceGetConsecutivePositionsOrNothing)
{
    const int before = store->revision();
    // An empty list is refused before anything is written, so the revision stays put.
    EXPECT_FALSE(addBudgetItems(*store, {}, "General", BudgetFreq::monthly, std::nullopt, month("2024-05")));
    EXPECT_EQ(store->revision(), before);

    // The highest position is 7, so the new items get 8, 9 and 10. Old has no amount row and drops
    // out of the join below, while the zero for Food:Snacks is stored as a real amount.
    sql("INSERT INTO budget_items(category, sort_order) VALUES ('Old', 7)");
    EXPECT_TRUE(addBudgetItems(*store, {{"Food", 100}, {"Food:Dining", 200}, {"Food:Snacks", 0}}, "Daily",
        BudgetFreq::quarterly, BudgetCostType::nonMonthly, month("2024-05")));
    EXPECT_EQ(rows("SELECT i.category, i.grp, i.sort_order, i.freq, i.cost_type, a.month, a.cents "
                   "FROM budget_items i JOIN budget_amounts a ON a.item_id = i.id ORDER BY i.sort_order"),
        (QStringList {"Food|Daily|8|quarterly|nonMonthly|2024-05|100",
            "Food:Dining|Daily|9|quarterly|nonMonthly|2024-05|200",
            "Food:Snacks|Daily|10|quarterly|nonMonthly|2024-05|0"}));

    // A is inserted before B fails, so finding neither afterwards shows that the whole list is one
    // change.
    failOn("INSERT ON budget_items", "NEW.category = 'B'");
    const int beforeFailure = store->revision();
    EXPECT_FALSE(addBudgetItems(
        *store, {{"A", 1}, {"B", 2}}, "General", BudgetFreq::monthly, std::nullopt, month("2024-05")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM budget_items WHERE category IN ('A', 'B')"), 0);
    EXPECT_EQ(store->revision(), beforeFailure);
    EXPECT_EQ(store->errorMessage(), "forced failure");
}

TEST_F(BudgetChanges, NothingHappensWithoutAnOpenFile)
{
    // Having no open file counts as nothing done, not as an error: the results are false or empty
    // and no message is set.
    store->setDatabase(nullptr);
    EXPECT_FALSE(
        addBudgetItem(*store, "Food", "General", BudgetFreq::monthly, std::nullopt, 1, month("2024-05")));
    EXPECT_EQ(copyPreviousBudget(*store, BudgetPlan(), month("2024-05")), std::nullopt);
    EXPECT_EQ(loadBudgetPlan(*store), BudgetPlan());
    EXPECT_FALSE(store->errorMessage());
}

} // namespace
