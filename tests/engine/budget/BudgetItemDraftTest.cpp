/*
 * Tests the draft behind adding or editing a budget item, from typed text to written rows. A draft
 * is built from a mode and a context of past spending and category lists; its setters then bring
 * the suggested amount, the cost type and the subcategory lines up to date. save() checks the
 * input, writes to the store, and leaves a message in error() when it refuses. The save tests use
 * the same in-memory context beside a real store, so the draft's lists and the file can differ.
 */
#include "BudgetFixture.h"

#include "budget/BudgetItemDraft.h"

#include "support/ScratchSettings.h"

using namespace vesmor;

namespace {

const BudgetMonth june = BudgetMonth::of(2024, 6);

// Spending of the months before June 2024: Food 100.00, 140.00 and 120.00 in March to May, its
// subcategory Food:Dining 30.00 in May alone; Rent budgeted elsewhere.
BudgetItemDraft::Context context(const QStringList& active = {})
{
    // History is keyed by month index, so june.index - 3 is March. No earlier month has data,
    // which is why averages in these tests divide by 3 even with a longer window. The active
    // categories are those that already have a budget line, none unless a test passes some.
    BudgetItemDraft::Context c;
    c.month = june;
    c.categories = {"Food", "Fuel", "Gifts"};
    c.groups = {"Essentials", "Fun"};
    c.history.months.insert(june.index - 3, {{"Food", 10000}});
    c.history.months.insert(june.index - 2, {{"Food", 14000}});
    c.history.months.insert(june.index - 1, {{"Food", 12000}, {"Food:Dining", 3000}});
    c.activeCategories = active;
    c.knownCategories = {"Food", "Food:Dining", "Food:Groceries", "Fuel", "Gifts"};
    return c;
}

TEST(BudgetItemDraftText, AmountsCalculationHintsAndNotes)
{
    test::ScratchSettings settings;
    // The hint shows a result only for a calculation: -5 and -50 are plain numbers despite the
    // minus sign and get none. Text that is no number gives no cents and leaves the hint without a
    // result.
    const struct {
        const char* typed;
        std::optional<qint64> cents;
        const char* hintTail;
    } cases[] = {
        {"0", 0, ""},
        {"-5", -500, ""},
        {"=1200/12", 10000, "  = 100.00"},
        {"1,200 ÷ 12", 10000, "  = 100.00"},
        {"50+5", 5500, "  = 55.00"},
        {"-50", -5000, ""},
        {"", std::nullopt, ""},
        {"lunch", std::nullopt, ""},
    };
    const QString base = QStringLiteral(
        "You can type a calculation, like 1,200 ÷ 12, or start with = to calculate right in the box.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(BudgetItemDraft::parseAmount(QString::fromUtf8(c.typed)), c.cents);
        EXPECT_EQ(
            BudgetItemDraft::calcHint(QString::fromUtf8(c.typed)), base + QString::fromUtf8(c.hintTail));
    }

    BudgetItemDraft draft(BudgetItemSheetMode::add("Fuel", 10000), context());
    EXPECT_EQ(draft.monthlyNote(), "");
    // A quarterly 10000 comes to 10000 / 3 = 3333 cents a month. A monthly amount needs no such
    // note, and a negative one gets none.
    draft.setFreq(BudgetFreq::quarterly);
    EXPECT_EQ(draft.monthlyNote(), "About $33.33 a month is set aside in your plan.");
    draft.setAmountText("-1");
    EXPECT_EQ(draft.monthlyNote(), "");
    // The two are Dining and Groceries. They come from knownCategories, as the context's
    // categories list holds neither.
    EXPECT_EQ(draft.label("Food"), "Food (+2 subcategories)");
    EXPECT_EQ(draft.label("Fuel"), "Fuel");
}

TEST(BudgetItemDraftSuggestion, TheAmountFollowsTheSuggestionUntilTheUserTypesTheirOwn)
{
    test::ScratchSettings settings;
    // Food and its subcategories over three months: (10000 + 14000 + 15000) / 3 = 130.00; the
    // default window of 6 only reaches back to the earliest month with data.
    BudgetItemDraft draft(BudgetItemSheetMode::add(), context());
    // A new draft starts in the first group of the context, and without a category it has nothing
    // to base an amount on.
    EXPECT_EQ(draft.group(), "Essentials");
    EXPECT_EQ(draft.amountText(), "");
    draft.setCategory("Food");
    EXPECT_EQ(draft.usualSpending(), (BudgetHistory::Average {13000, 3}));
    EXPECT_EQ(draft.amountText(), "130.00");

    // The suggestion scales with the period: 13000 × 3 = 39000. The cost type follows the
    // frequency too, until it is set by hand.
    draft.setFreq(BudgetFreq::quarterly);
    EXPECT_EQ(draft.amountText(), "390.00");
    EXPECT_EQ(draft.costType(), BudgetCostType::nonMonthly);
    // From here the type is the user's choice, so going back to monthly leaves it fixed, while the
    // amount, still untouched, moves with the frequency.
    draft.setCostType(BudgetCostType::fixed);
    draft.setFreq(BudgetFreq::monthly);
    EXPECT_EQ(draft.costType(), BudgetCostType::fixed);
    EXPECT_EQ(draft.amountText(), "130.00");

    // Typed text cuts the link to the suggestion, so neither a new window nor a new frequency may
    // overwrite it.
    draft.setAmountText("99.00");
    draft.setWindow(3);
    draft.setFreq(BudgetFreq::annual);
    EXPECT_EQ(draft.amountText(), "99.00");
    // This restores the link as well as the value: the amount becomes 13000 × 12 = 156000 cents,
    // and the next change of frequency moves it again.
    draft.useSuggestion();
    EXPECT_EQ(draft.amountText(), "1,560.00");
    draft.setFreq(BudgetFreq::monthly);
    EXPECT_EQ(draft.amountText(), "130.00");

    // No earlier spending in the category: the amount stays empty.
    draft.setCategory("Gifts");
    // The average still covers 3 months, because the range starts at the earliest month with data
    // in any category, here Food in March.
    EXPECT_EQ(draft.usualSpending(), (BudgetHistory::Average {0, 3}));
    EXPECT_EQ(draft.amountText(), "");

    // A budgeted subcategory is spending of its own, not of Food.
    BudgetItemDraft withDining(BudgetItemSheetMode::add("Food"), context({"Food:Dining"}));
    // (10000 + 14000 + 12000) / 3 = 12000, with May's 3000 for Dining left out.
    EXPECT_EQ(withDining.amountText(), "120.00");
    EXPECT_EQ(withDining.freeDescendants("Food"), QStringList {"Food:Groceries"});
}

TEST(BudgetItemDraftSeparate, EachSubcategoryStartsAtItsOwnAverage)
{
    test::ScratchSettings settings;
    BudgetItemDraft draft(BudgetItemSheetMode::add("Food"), context());
    draft.setSubMode(BudgetSubMode::separate);
    // Food alone 120.00 on average; Dining 30.00 over 3 months is 10.00; Groceries has none.
    EXPECT_EQ(draft.lines(),
        (QList<BudgetSubLine> {{"Food", true, "120.00", "120.00"}, {"Food:Dining", true, "10.00", "10.00"},
            {"Food:Groceries", false, "", ""}}));
    // Only ticked lines are summed: 12000 + 1000. Groceries starts unticked, as it has no spending
    // to suggest from.
    EXPECT_EQ(draft.linesTotal(), 13000);

    draft.setLineText("Food:Dining", "25.00");
    // Each line has its own link to the suggestion: Food moves to 120.00 × 3, while the text typed
    // for Dining stays.
    draft.setFreq(BudgetFreq::quarterly);
    EXPECT_EQ(draft.lines()[0].text, "360.00");
    EXPECT_EQ(draft.lines()[1].text, "25.00");
    draft.setLineIncluded("Food", false);
    EXPECT_EQ(draft.linesTotal(), 2500);

    // Every subcategory budgeted on its own: back to one amount.
    BudgetItemDraft allBudgeted(BudgetItemSheetMode::add("Food"), context({"Food:Dining", "Food:Groceries"}));
    allBudgeted.setSubMode(BudgetSubMode::separate);
    EXPECT_EQ(allBudgeted.subMode(), BudgetSubMode::combined);
}

class BudgetItemDraftSave : public test::BudgetFixture {
protected:
    QStringList items()
    {
        return rows("SELECT category, grp, freq, cost_type FROM budget_items ORDER BY id");
    }
};

TEST_F(BudgetItemDraftSave, ChecksComeBeforeAnyWrite)
{
    // The first case fixes the order of the checks: with both fields empty, the amount is reported
    // and not the category.
    const struct {
        const char* category;
        const char* amount;
        const char* error;
    } cases[] = {
        {"", "", "Enter an amount of zero or more, like 450.00."},
        {"", "12.00", "Choose a category."},
        {"Fuel", "-5", "Enter an amount of zero or more, like 450.00."},
        {"Fuel", "", "Enter an amount of zero or more, like 450.00."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + c.amount);
        BudgetItemDraft draft(BudgetItemSheetMode::add(), context());
        draft.setCategory(QString::fromUtf8(c.category));
        draft.setAmountText(QString::fromUtf8(c.amount));
        EXPECT_FALSE(draft.save(*store));
        EXPECT_EQ(draft.error(), QString::fromUtf8(c.error));
    }

    BudgetItemDraft separate(BudgetItemSheetMode::add("Food"), context());
    separate.setSubMode(BudgetSubMode::separate);
    // Dining is still ticked, so its empty text blocks the whole save. Once all lines are unticked
    // that text no longer matters, and the missing choice is reported instead.
    separate.setLineText("Food:Dining", "");
    EXPECT_FALSE(separate.save(*store));
    EXPECT_EQ(separate.error(), "Enter an amount for Food:Dining, or untick it.");
    for (const BudgetSubLine& line : separate.lines())
        separate.setLineIncluded(line.id, false);
    EXPECT_FALSE(separate.save(*store));
    EXPECT_EQ(separate.error(), "Tick at least one category.");
    EXPECT_EQ(count("budget_items"), 0);
}

TEST_F(BudgetItemDraftSave, AddingOneOrSeveralLinesButNeverASecondActiveLine)
{
    BudgetItemDraft one(BudgetItemSheetMode::add("Fuel", 4000), context());
    // A group of nothing but spaces is stored as General.
    one.setGroup("  ");
    EXPECT_TRUE(one.save(*store));
    EXPECT_EQ(items(), QStringList {"Fuel|General|monthly|flexible"});

    // The page's lists may be older than the file: the line is checked against the file.
    BudgetItemDraft again(BudgetItemSheetMode::add("Fuel", 5000), context());
    EXPECT_FALSE(again.save(*store));
    EXPECT_EQ(again.error(), "“Fuel” already has a budget in June 2024.");

    BudgetItemDraft separate(BudgetItemSheetMode::add("Food"), context());
    separate.setSubMode(BudgetSubMode::separate);
    separate.setGroup(" Kitchen ");
    // One save writes two items, since Groceries is unticked and gets no row. Both share the
    // trimmed group, and each has its own amount for June.
    EXPECT_TRUE(separate.save(*store));
    EXPECT_EQ(items(),
        (QStringList {"Fuel|General|monthly|flexible", "Food|Kitchen|monthly|flexible",
            "Food:Dining|Kitchen|monthly|flexible"}));
    EXPECT_EQ(rows("SELECT month, cents FROM budget_amounts ORDER BY id"),
        (QStringList {"2024-06|4000", "2024-06|12000", "2024-06|1000"}));
}

TEST_F(BudgetItemDraftSave, AnEditIsWrittenWholeOrNotAtAll)
{
    item("Home", 120000, "2024-01", BudgetFreq::annual, "Essentials");
    const BudgetItem home = plan().items.first();
    const int before = store->revision();

    // Only "Applies to" changed: nothing to write, and the dialog may close.
    BudgetItemDraft unchanged(BudgetItemSheetMode::edit(home, 120000), context({"Home"}));
    // The file holds an empty cost_type for this item, and the draft shows the type its annual
    // frequency implies. Saving without a real change must not write that derived value back, so
    // the last cell stays empty below.
    EXPECT_EQ(unchanged.costType(), BudgetCostType::nonMonthly);
    unchanged.setThisMonthOnly(true);
    EXPECT_TRUE(unchanged.save(*store));
    EXPECT_EQ(store->revision(), before);
    EXPECT_EQ(items(), QStringList {"Home|Essentials|annual|"});

    BudgetItemDraft edit(BudgetItemSheetMode::edit(home, 120000), context({"Home"}));
    edit.setGroup("House");
    edit.setCostType(BudgetCostType::fixed);
    edit.setAmountText("1,500");
    edit.setThisMonthOnly(true);
    // This save changes the item's row and adds an override. When the override fails, the new
    // group and cost type must not stay behind.
    failOn("INSERT ON budget_overrides");
    EXPECT_FALSE(edit.save(*store));
    EXPECT_EQ(items(), QStringList {"Home|Essentials|annual|"});
    EXPECT_EQ(store->revision(), before);

    sql("DROP TRIGGER forced_failure");
    // The same draft can be saved again after a failure, and its two writes move the revision by
    // one.
    EXPECT_TRUE(edit.save(*store));
    EXPECT_EQ(store->revision(), before + 1);
    EXPECT_EQ(items(), QStringList {"Home|House|annual|fixed"});
    // An amount for this month only goes to budget_overrides: 1,500 is 150000 cents under June,
    // the month of the context.
    EXPECT_EQ(rows("SELECT month, cents FROM budget_overrides"), QStringList {"2024-06|150000"});
}

} // namespace
