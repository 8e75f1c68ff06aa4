/*
 * Checks the figures and texts worked out from a finished budget result: percentages, the four
 * summary tiles, and the ranked list of alerts with its counts. The results are built by hand from
 * rows of spent and budgeted cents, so no database is involved. Expected income defaults to zero,
 * so a planned amount turns into a shortfall unless a test passes income. The exact wordings
 * depend on the currency and date formats in force, so the tests that compare them hold scratch
 * settings.
 */
#include "budget/BudgetFigures.h"

#include "support/ScratchSettings.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// The month's figures and the period's figures get the same values, so it makes no difference here
// which pair a calculation reads.
BudgetRow row(const QString& category, qint64 spent, qint64 budget)
{
    BudgetRow r;
    r.item.category = category;
    r.budgetCents = budget;
    r.monthlyCents = budget;
    r.spentCents = spent;
    r.monthSpentCents = spent;
    return r;
}

// Planned and spent totals are summed from the rows so that they agree with the section. Without
// rows there is no section at all.
BudgetResult resultOf(const QList<BudgetRow>& rows, qint64 expected = 0, qint64 unbudgeted = 0)
{
    BudgetResult result;
    result.month = BudgetMonth::of(2026, 3);
    if (!rows.isEmpty())
        result.sections = {BudgetSection {"General", rows}};
    for (const BudgetRow& r : rows) {
        result.plannedCents += r.monthlyCents;
        result.budgetedSpentCents += r.monthSpentCents;
    }
    result.expectedIncomeCents = expected;
    result.unbudgetedCents = unbudgeted;
    return result;
}

QStringList texts(const QList<BudgetAlert>& alerts)
{
    QStringList out;
    for (const BudgetAlert& alert : alerts)
        out << alert.text;
    return out;
}

TEST(BudgetFigures, PercentText)
{
    // A whole of zero or less has no percentage and gives a dash. Halves round away from zero: 1
    // of 200 is 0.5 % and reads 1%, and the negative case mirrors it.
    EXPECT_EQ(percentText(5, 0), "—");
    EXPECT_EQ(percentText(5, -3), "—");
    EXPECT_EQ(percentText(1, 3), "33%");
    EXPECT_EQ(percentText(1, 200), "1%");
    EXPECT_EQ(percentText(-1, 200), "-1%");
    EXPECT_EQ(percentText(130, 100), "130%");
}

TEST(BudgetFigures, UsageFraction)
{
    // Without a budget, no spending gives 0 and any spending here counts as full use. Net refunds
    // stop at 0, but overspending is not capped at 1.
    EXPECT_EQ(budgetUsageFraction(0, 0), 0.0);
    EXPECT_EQ(budgetUsageFraction(5, 0), 1.0);
    EXPECT_EQ(budgetUsageFraction(-5, 100), 0.0);
    EXPECT_EQ(budgetUsageFraction(150, 100), 1.5);
}

TEST(BudgetFigures, SummaryTiles)
{
    test::ScratchSettings settings;
    // Expected 3,000.00 against 3,200.00 planned, 75 % used.
    BudgetResult shortfall = resultOf({row("Rent", 240000, 320000)}, 300000);
    shortfall.actualIncomeCents = 100000;
    // Income less plan is 300000 - 320000 = -20000 cents, and 20000 of 300000 is 6.7 %, shown as
    // 7%. Usage is 240000 of 320000, which gives the 0.75.
    const QList<BudgetTileFigures> tiles = budgetSummaryTiles(shortfall);
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0],
        (BudgetTileFigures {"Expected Income", "$3,000.00", "Received so far: $1,000.00", "banknote",
            BudgetTone::info, std::nullopt}));
    EXPECT_EQ(tiles[1].detail, "Spent so far: $2,400.00");
    EXPECT_EQ(tiles[2],
        (BudgetTileFigures {"Projected Shortfall", "-$200.00", "7% of expected income",
            "exclamationmark.triangle", BudgetTone::negative, std::nullopt}));
    EXPECT_EQ(tiles[3],
        (BudgetTileFigures {"Budget Used", "75%", "No categories over budget", "arrow.up.right.circle.fill",
            BudgetTone::warning, 0.75}));

    const QList<BudgetTileFigures> empty = budgetSummaryTiles(BudgetResult());
    EXPECT_EQ(empty[2],
        (BudgetTileFigures {"Projected Surplus", "$0.00", "Add income to see this", "checkmark.circle",
            BudgetTone::positive, std::nullopt}));
    EXPECT_EQ(empty[3].value, "—");
    EXPECT_EQ(empty[3].progress, 0.0);

    // Nothing planned but something spent outside the budget: over, no progress.
    const QList<BudgetTileFigures> unplanned = budgetSummaryTiles(resultOf({}, 0, 500));
    EXPECT_EQ(unplanned[3].icon, "exclamationmark.triangle.fill");
    EXPECT_EQ(unplanned[3].tone, BudgetTone::negative);
    EXPECT_EQ(unplanned[3].progress, 0.0);
    EXPECT_EQ(unplanned[1].detail, "Spent so far: $5.00");

    const QList<BudgetTileFigures> over
        = budgetSummaryTiles(resultOf({row("A", 130, 100), row("B", 95, 100)}));
    EXPECT_EQ(over[3].detail, "1 category over budget");
    EXPECT_EQ(over[3].icon, "exclamationmark.triangle.fill");
    // Usage is taken over all rows together, (130 + 95) of 200, while the detail counts rows, and
    // only A is over its own budget.
    EXPECT_EQ(over[3].progress, 1.125);
    EXPECT_EQ(budgetSummaryTiles(resultOf({row("A", 95, 100)}))[3].icon, "exclamationmark.circle.fill");
    EXPECT_EQ(budgetSummaryTiles(resultOf({row("A", 130, 100), row("B", 300, 100)}))[3].detail,
        "2 categories over budget");
}

TEST(BudgetFigures, AlertsInRankOrderCappedAtTen)
{
    test::ScratchSettings settings;
    EXPECT_TRUE(budgetAlerts(BudgetResult()).isEmpty());
    EXPECT_EQ(texts(budgetAlerts(resultOf({}, 0, 1))),
        QStringList {"$0.01 was spent in categories that have no budget."});
    // Net refunds outside the budget give no spending alert. With no budget lines there is no
    // all-clear message either.
    EXPECT_EQ(texts(budgetAlerts(resultOf({}, 0, -500))), QStringList {});
    EXPECT_EQ(texts(budgetAlerts(resultOf({row("Food", 100, 1000)}, 5000))),
        QStringList {"Everything is within budget for March 2026."});

    // The plan is three times 1000 cents against no income, hence the $30.00. Close is at 89.6 %,
    // which reads as 90% but ranks on the unrounded value, so it comes after Full and gets the
    // milder icon. Near stays ahead of Full because rows of equal rank keep their order, and
    // exactly 100 % is not yet over.
    const QList<BudgetAlert> mixed = budgetAlerts(resultOf(
        {row("Near", 900, 1000), row("Close", 896, 1000), row("Full", 1000, 1000), row("Zero", 500, 0)}, 0,
        250));
    EXPECT_EQ(texts(mixed),
        (QStringList {"Planned expenses exceed expected income by $30.00.",
            "Zero is $5.00 over budget ($5.00 of $0.00).", "Near has used 90% of its budget.",
            "Full has used 100% of its budget.", "Close has used 90% of its budget.",
            "$2.50 was spent in categories that have no budget."}));
    EXPECT_EQ(mixed[2].icon, "exclamationmark.circle.fill");
    EXPECT_EQ(mixed[4].icon, "arrow.up.right.circle.fill");
    // The counts are over, near and within budget. Close at exactly 70 % is already near, Ok at
    // 69.9 % is not, and Zero with neither budget nor spending is within.
    EXPECT_EQ(budgetAlertCounts(resultOf({row("Near", 900, 1000), row("Close", 700, 1000),
                  row("Ok", 699, 1000), row("Zero", 0, 0), row("Over", 1, 0)})),
        (BudgetAlertCounts {1, 2, 2}));

    QList<BudgetRow> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(row(QStringLiteral("C%1").arg(i), 200, 100));
    // Income of 10000 covers the 1200 planned, so overspent rows alone fill the ten places and C10
    // and C11 drop out.
    const QList<BudgetAlert> capped = budgetAlerts(resultOf(twelve, 10000));
    ASSERT_EQ(capped.size(), 10);
    EXPECT_TRUE(capped[0].text.startsWith("C0 is"));
    EXPECT_TRUE(capped[9].text.startsWith("C9 is"));
    // The shortfall ranks first and counts towards the ten, which pushes C9 out as well.
    const QList<BudgetAlert> withShortfall = budgetAlerts(resultOf(twelve, 0));
    EXPECT_TRUE(withShortfall[0].text.startsWith("Planned expenses"));
    EXPECT_TRUE(withShortfall[9].text.startsWith("C8 is"));
}

} // namespace
