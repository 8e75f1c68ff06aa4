/*
 * Checks how a month's spending is broken down from a budget section to a category and on to its
 * subcategories. Each entry goes to the nearest budgeted category above it, so a budgeted
 * subcategory takes its entries away from its parent. Groups hold the amounts to chart, while the
 * item list also shows refunds. Navigation keeps an optional anchor category and a path below it,
 * and the crumbs and the back step both follow from these. The last test covers the query that
 * picks the month's entries from the store.
 */
#include "BudgetFixture.h"

#include "budget/BudgetDrill.h"

#include "support/ScratchSettings.h"

using namespace vesmor;

namespace {

// Only the name, category and group are filled in, since the drill is given its spending
// separately through setItems.
BudgetSection section(const QString& name, const QStringList& categories)
{
    BudgetSection s {name, {}};
    for (const QString& category : categories) {
        BudgetRow row;
        row.item.category = category;
        row.item.group = name;
        s.rows.append(row);
    }
    return s;
}

// Budgeted A and A:B in Home, C in Fun.
const QList<BudgetSection> sections
    = {section("Home", {"A", "A:B"}), section("Fun", {"C"}), section("Empty", {})};

// Ids are the position within one call, starting at 0, so a later entry has a higher id.
QList<ReportItem> spending(const QList<std::tuple<QString, QString, qint64>>& entries)
{
    QList<ReportItem> items;
    for (const auto& [date, category, cents] : entries) {
        ReportItem item;
        item.id = int(items.size());
        item.date = date;
        item.category = category;
        item.amountCents = cents;
        items.append(item);
    }
    return items;
}

// "name cents count drillable" for every group, in order.
QStringList groupsOf(const BudgetDrill& drill)
{
    QStringList out;
    for (const ReportGroup& g : drill.groups())
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(g.name)
                   .arg(g.cents)
                   .arg(g.count)
                   .arg(g.drillable ? "d" : "-");
    return out;
}

QStringList crumbLabels(const BudgetDrill& drill)
{
    QStringList out;
    for (const BudgetDrill::Crumb& crumb : drill.crumbs())
        out << crumb.id + "=" + crumb.label;
    return out;
}

const QList<ReportItem> month = spending({
    {"2024-05-03", "A", -1000}, {"2024-05-09", "A:X", -3000}, {"2024-05-09", "A:X:Y", -500},
    {"2024-05-10", "A:B", -2000}, {"2024-05-11", "A:B:Z", -700},
    {"2024-05-12", "A: W", -400}, // trimmed: the group W of A
    {"2024-05-12", "A :V", -900}, // no owner: matched on the untrimmed name
    {"2024-05-20", "C", -600}, {"2024-05-21", "D", -5000}, // not budgeted
    {"2024-05-22", "A:R", 800}, // a refund larger than its spending
});

TEST(BudgetDrill, GroupsAtEachLevelGoToTheNearestBudgetedCategory)
{
    test::ScratchSettings settings;
    // For Home, A collects 1000 + 3000 + 500 + 400 less the 800 refund, 4100 from 5 entries, and
    // A:B collects 2000 + 700. Inside A the entries split by the next name part: X has 3500, the
    // 1000 booked on A itself becomes a group called A, and R nets to a refund and is left out.
    // A:B is missing there because it has its own budget.
    const struct {
        const char* name;
        std::optional<QString> section;
        std::optional<QString> category;
        QStringList groups;
        qsizetype listed;
    } cases[] = {
        {"section", QString("Home"), std::nullopt, {"A 4100 5 d", "A:B 2700 2 d"}, 7},
        {"category", std::nullopt, QString("A"), {"X 3500 2 d", "A 1000 1 -", "W 400 1 -"}, 5},
        {"subcategory", std::nullopt, QString("A:B"), {"B 2000 1 -", "Z 700 1 -"}, 2},
        {"other section", QString("Fun"), std::nullopt, {"C 600 1 -"}, 1},
        {"section without lines", QString("Empty"), std::nullopt, {}, 0},
        {"unknown section", QString("Nowhere"), std::nullopt, {}, 0},
        {"category without a budget", std::nullopt, QString("D"), {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BudgetDrill drill(BudgetDrillTarget {QUuid::createUuid(), c.section, c.category}, sections);
        drill.setItems(month);
        EXPECT_EQ(groupsOf(drill), c.groups);
        EXPECT_EQ(drill.listItems().size(), c.listed);
    }
}

TEST(BudgetDrill, ListNewestFirstAndRefundsListedButNotCharted)
{
    test::ScratchSettings settings;
    BudgetDrill drill(BudgetDrillTarget {QUuid::createUuid(), std::nullopt, QString("A")}, sections);
    drill.setItems(month);
    QStringList dates;
    for (const ReportItem& item : drill.listItems())
        dates << item.date + " " + item.category;
    // Of the two entries on 2024-05-09 the later one in the input comes first, so the whole order
    // is newest first down to entries of the same day.
    EXPECT_EQ(dates,
        (QStringList {
            "2024-05-22 A:R", "2024-05-12 A: W", "2024-05-09 A:X:Y", "2024-05-09 A:X", "2024-05-03 A"}));
    // The total is that of the charted groups, 3500 + 1000 + 400. The 800 refund forms a group of
    // its own at this level and does not lower it, unlike at section level, where it is netted
    // within A.
    EXPECT_EQ(drill.totalCents(), 4900);

    // Only refunds: nothing to chart, the refund is still listed.
    drill.setItems(spending({{"2024-05-01", "A", 300}}));
    EXPECT_TRUE(drill.groups().isEmpty());
    EXPECT_EQ(drill.listItems().size(), 1);
    // With nothing charted there is no total to divide by, so the share is 0.
    EXPECT_EQ(drill.share(100), 0);
}

TEST(BudgetDrill, NavigationBackAndCrumbs)
{
    test::ScratchSettings settings;
    BudgetDrill drill(BudgetDrillTarget {QUuid::createUuid(), QString("Home"), std::nullopt}, sections);
    // One level more below Z, so that Z opens.
    drill.setItems(month + spending({{"2024-05-13", "A:B:Z:Q", -100}}));
    EXPECT_FALSE(drill.canGoBack());
    EXPECT_EQ(crumbLabels(drill), QStringList {"root=Home"});

    // At section level the name is a whole budgeted category, which becomes the anchor and is
    // split into path parts at the colon. Below the anchor, each step adds a single part.
    drill.drill("A:B");
    EXPECT_EQ(drill.anchor(), "A:B");
    EXPECT_EQ(drill.path(), (QStringList {"A", "B"}));
    EXPECT_EQ(crumbLabels(drill), (QStringList {"root=Home", "anchor=A:B"}));
    drill.drill("Z");
    EXPECT_EQ(crumbLabels(drill), (QStringList {"root=Home", "anchor=A:B", "p2=Z"}));
    // The 700 booked directly on A:B:Z shows up under the level's own name, which is why Z can be
    // picked again below without leading deeper.
    EXPECT_EQ(groupsOf(drill), (QStringList {"Z 700 1 -", "Q 100 1 -"}));
    drill.drill("Z"); // a leaf: stays
    EXPECT_EQ(drill.path(), (QStringList {"A", "B", "Z"}));

    drill.follow(drill.crumbs()[1]);
    EXPECT_EQ(drill.path(), (QStringList {"A", "B"}));
    EXPECT_TRUE(drill.canGoBack());
    // The path is A, B, but the step back goes to the section and not to A, because A:B was
    // entered as one anchor.
    drill.goBack();
    EXPECT_FALSE(drill.anchor());
    EXPECT_TRUE(drill.atSectionLevel());
    EXPECT_FALSE(drill.canGoBack());

    // A category target without a section stops at its own level.
    BudgetDrill category(BudgetDrillTarget {QUuid::createUuid(), std::nullopt, QString("A")}, sections);
    category.setItems(month);
    EXPECT_FALSE(category.canGoBack());
    category.drill("X");
    EXPECT_TRUE(category.canGoBack());
    category.goBack();
    // The first step back already reached the category the target opened on, so this one changes
    // nothing.
    category.goBack();
    EXPECT_EQ(category.path(), QStringList {"A"});

    // Both: opens at the category, back leads to the section.
    BudgetDrill both(BudgetDrillTarget {QUuid::createUuid(), QString("Home"), QString("A")}, sections);
    both.setItems(month);
    EXPECT_EQ(crumbLabels(both), (QStringList {"root=Home", "anchor=A"}));
    EXPECT_TRUE(both.canGoBack());
    both.goBack();
    EXPECT_TRUE(both.atSectionLevel());
}

TEST(BudgetDrill, TooltipSharesRoundHalfAway)
{
    test::ScratchSettings settings;
    BudgetDrill drill(BudgetDrillTarget {QUuid::createUuid(), QString("Home"), std::nullopt}, sections);
    // A has 100 of 800, which is 12.5 % and rounds up to 13. A third of the total is 266 in whole
    // cents, or 33.25 %, which gives 33.
    drill.setItems(spending({{"2024-05-01", "A", -100}, {"2024-05-01", "A:B", -700}}));
    EXPECT_EQ(drill.tooltip("A"), (std::array<QString, 3> {"A", "$1.00 (13%)", "1 Transactions & Splits"}));
    EXPECT_EQ(drill.share(*drill.totalCents() / 3), 33);
    EXPECT_EQ(drill.tooltip("nope"), (std::array<QString, 3> {"nope", "", ""}));
}

class BudgetDrillItems : public test::BudgetFixture { };

TEST_F(BudgetDrillItems, TheMonthsCategorisedSpendingOutsideIncome)
{
    // The second argument marks the category as income, which keeps the Salary entry out of the
    // result although it falls in May.
    categories({"Salary"}, true);
    categories({"Food"});
    txn("2024-04-30", -100, "Food");
    txn("2024-05-01", -200, "Food");
    txn("2024-05-31", -300, "Food");
    txn("2024-05-15", 900, "Salary");
    txn("2024-05-15", -50, "");
    txn("2024-06-01", -400, "Food");
    QStringList found;
    // Inside the test body month is the fixture's function, which hides the list of the same name
    // above. The first and last day of May count, their neighbours don't, and the entry without a
    // category is left out.
    for (const ReportItem& item : budgetDrillItems(*store, month("2024-05")))
        found << item.date + " " + QString::number(item.amountCents);
    // Sorted so that the check doesn't depend on the order in which the entries are returned.
    found.sort();
    EXPECT_EQ(found, (QStringList {"2024-05-01 -200", "2024-05-31 -300"}));
}

} // namespace
