/*
 * Checks how budget tables become a BudgetPlan: the order of the rows, values the loader can't
 * read, and a table that fails midway. Rows are mostly written by plain SQL, so they can hold what
 * the store's own methods might not write. The last test covers the JSON of template amounts
 * without a store.
 */
#include "BudgetFixture.h"

using namespace vesmor;

namespace {

class BudgetPlanLoad : public test::BudgetFixture { };

TEST_F(BudgetPlanLoad, AFileWithoutBudgetRowsLoadsTheEmptyPlanQuietly)
{
    EXPECT_EQ(plan(), BudgetPlan());
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(BudgetPlanLoad, RowsComeInTheirOrdersWithUnknownFrequenciesReadAsMonthly)
{
    // Neither 'weekly' for an item nor 'fortnightly' for an income source is a known frequency.
    // The amounts of item 2 go in with June before February, so the load has to sort them by
    // month.
    sql("INSERT INTO budget_items(id, category, grp, sort_order, freq, ends_month, cost_type) VALUES"
        " (1, 'rent', 'Home', 2, 'weekly', '', ''),"
        " (2, 'Food', 'Daily', 1, 'quarterly', '2025-01', 'fixed'),"
        " (3, 'Auto', 'Daily', 2, 'annual', '', 'nonMonthly');"
        "INSERT INTO budget_amounts(item_id, month, cents) VALUES (2, '2024-06', 600), (2, '2024-02', 200),"
        " (1, '2024-01', 100);"
        // An amount left behind by an item that is gone, as files written without enforced keys have.
        "PRAGMA foreign_keys = OFF; INSERT INTO budget_amounts(item_id, month, cents) VALUES (99, '2024-01', "
        "5);"
        "PRAGMA foreign_keys = ON;"
        "INSERT INTO budget_overrides(item_id, month, cents) VALUES (2, '2024-03', 300);"
        "INSERT INTO budget_income(id, name, cents, freq, start_month) VALUES"
        " (1, 'salary', 500000, 'fortnightly', '2024-01'), (2, 'Bonus', 100, 'annual', '2024-03');"
        "INSERT INTO budget_templates(id, name, json) VALUES (1, 'lean', '{\"Food\":450}'),"
        " (2, 'Broken', '[1,2]'), (3, 'Fraction', '{\"Food\":4.5}'), (4, 'abc', 'not json');");
    const BudgetPlan loaded = plan();
    ASSERT_EQ(loaded.items.size(), 3);
    EXPECT_EQ(
        loaded.items[0], (BudgetItem {2, "Food", "Daily", 1, BudgetFreq::quarterly, "2025-01", "fixed"}));
    // Auto and rent both have sort_order 2, yet id 3 comes before id 1, so the tie is not settled
    // by id.
    EXPECT_EQ(loaded.items[1].category, "Auto");
    EXPECT_EQ(loaded.items[2], (BudgetItem {1, "rent", "Home", 2, BudgetFreq::monthly, "", ""}));
    EXPECT_EQ(loaded.amounts[2], (QList<BudgetAmount> {{"2024-02", 200}, {"2024-06", 600}}));
    // The amount of the missing item 99 is kept under its id and does not fail the load.
    EXPECT_EQ(loaded.amounts[99].size(), 1);
    EXPECT_EQ(loaded.overrides[2]["2024-03"], 300);
    ASSERT_EQ(loaded.income.size(), 2);
    EXPECT_EQ(loaded.income[0].name, "Bonus");
    EXPECT_EQ(loaded.income[1].freq, IncomeFreq::monthly);
    ASSERT_EQ(loaded.templates.size(), 4);
    // Templates come by name without regard to case: abc, Broken, Fraction, lean. One whose JSON
    // can't be read stays in the list with no amounts.
    EXPECT_EQ(loaded.templates[0].name, "abc");
    EXPECT_TRUE(loaded.templates[0].amounts.isEmpty());
    EXPECT_TRUE(loaded.templates[1].amounts.isEmpty());
    EXPECT_TRUE(loaded.templates[2].amounts.isEmpty());
    EXPECT_EQ(loaded.templates[3].amounts, (QMap<QString, qint64> {{"Food", 450}}));
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(BudgetPlanLoad, AFailingTableKeepsTheTablesReadBeforeItAndReportsOnce)
{
    item("Food", 100, "2024-01");
    sql("INSERT INTO budget_templates(name, json) VALUES ('T', '{}');"
        "ALTER TABLE budget_income RENAME TO budget_income_gone;");
    int errors = 0;
    // Only a text that is set counts as an error; clearing the message also emits a change.
    QObject::connect(
        store.get(), &AppStore::errorMessageChanged, [&](const auto& text) { errors += text ? 1 : 0; });
    const BudgetPlan loaded = plan();
    EXPECT_EQ(loaded.items.size(), 1);
    EXPECT_EQ(loaded.amounts.size(), 1);
    EXPECT_TRUE(loaded.income.isEmpty());
    // The templates table is intact and has a row, so an empty list shows that loading stopped at
    // the income table.
    EXPECT_TRUE(loaded.templates.isEmpty());
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(store->errorMessage()->contains("budget_income"));
}

TEST(TemplateJson, WholeNumbersOfCentsRoundTrip)
{
    // 9007199254740993 is 2^53 + 1, which a double can't hold, so a round trip through one would
    // lose the last cent.
    const QMap<QString, qint64> amounts {{"Groceries", 450}, {"Big", 9007199254740993LL}, {"Refund", -12}};
    EXPECT_EQ(decodeTemplateAmounts(encodeTemplateAmounts(amounts)), amounts);
    EXPECT_EQ(encodeTemplateAmounts({{"Groceries", 450}}), "{\"Groceries\":450}");
    // Strings and booleans are refused rather than converted, and one such value rejects the whole
    // object. An empty object is valid and gives an empty map.
    EXPECT_FALSE(decodeTemplateAmounts("{\"A\":\"450\"}"));
    EXPECT_FALSE(decodeTemplateAmounts("{\"A\":true}"));
    EXPECT_EQ(decodeTemplateAmounts("{}"), (QMap<QString, qint64> {}));
}

} // namespace
