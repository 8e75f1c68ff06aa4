/*
 * Turns the cents of a BudgetResult into the percentages, sentences, icons and tones of the budget
 * page. The functions keep no state between calls and work from what they are given. Tiles,
 * percentage texts and row alerts share one rounding, while budgetAlerts() and budgetAlertCounts()
 * both walk allRows() and have to agree on when a row is over and when it is close. Ratios are
 * taken in double, and each division is guarded by a check for a budget of at least one cent, here
 * or in the caller.
 */
#include "budget/BudgetFigures.h"

#include "core/Money.h"
#include "core/MoneyTotal.h"

#include <algorithm>
#include <cmath>

namespace vesmor {

namespace {

// Only a count of exactly 1 takes the singular; 0 takes the plural.
QString plural(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

// A ratio of 0.125 gives 13 and -0.125 gives -13, since std::round moves halves away from zero.
qint64 roundedPercent(double ratio)
{
    return qint64(std::round(ratio * 100.0));
}

// Divides by the row's budget, so the row must have one of at least a cent; budgetAlerts() makes
// sure of that with `within`.
BudgetAlert rowAlert(const BudgetRow& row, const QString& icon)
{
    const double ratio = double(row.spentCents) / double(row.budgetCents);
    return BudgetAlert {row.item.category + QStringLiteral(" has used ")
            + QString::number(roundedPercent(ratio)) + QStringLiteral("% of its budget."),
        icon, BudgetTone::warning, 1};
}

} // namespace

BudgetStatusLook budgetStatusLook(BudgetStatus status)
{
    // There is no default label, so a compiler can warn when a new status is not handled;
    // comfortable leaves the switch for the return at the end.
    switch (status) {
    case BudgetStatus::approaching:
        return {
            QStringLiteral("Approaching"), QStringLiteral("arrow.up.right.circle.fill"), BudgetTone::warning};
    case BudgetStatus::nearing:
        return {QStringLiteral("Near the limit"), QStringLiteral("exclamationmark.circle.fill"),
            BudgetTone::warning};
    case BudgetStatus::over:
        return {QStringLiteral("Over budget"), QStringLiteral("exclamationmark.triangle.fill"),
            BudgetTone::negative};
    case BudgetStatus::comfortable:
        break;
    }
    return {QStringLiteral("Within budget"), QStringLiteral("checkmark.circle.fill"), BudgetTone::positive};
}

QString percentText(qint64 part, qint64 whole)
{
    if (whole < 1)
        return QStringLiteral("—");
    return QString::number(roundedPercent(double(part) / double(whole))) + QLatin1Char('%');
}

// 150.00 spent of 100.00 gives 1.5, so a view that draws a bar has to limit the width itself.
double budgetUsageFraction(qint64 spent, qint64 budget)
{
    if (budget < 1)
        return spent > 0 ? 1.0 : 0.0;
    return std::max(0.0, double(spent) / double(budget));
}

QList<BudgetTileFigures> budgetSummaryTiles(const BudgetResult& result)
{
    // Spending without a budget counts here too, so the last tile can read 110% while no category
    // is over: 900.00 budgeted and 200.00 unbudgeted spending against a plan of 1,000.00.
    const qint64 spent = result.budgetedSpentCents + result.unbudgetedCents;
    // Breaking even counts as a surplus. With 4,000.00 expected and 4,500.00 planned this is
    // -500.00, a shortfall, and the detail uses the size without the sign: 12.5, shown as 13% of
    // expected income.
    const qint64 surplus = result.expectedIncomeCents - result.plannedCents;
    const bool isSurplus = surplus >= 0;
    const int over = result.overCount();
    const BudgetStatusLook status = budgetStatusLook(BudgetStatuses::of(spent, result.plannedCents));
    return {
        {QStringLiteral("Expected Income"), Money::formatWithSymbol(result.expectedIncomeCents),
            QStringLiteral("Received so far: ") + Money::formatWithSymbol(result.actualIncomeCents),
            QStringLiteral("banknote"), BudgetTone::info, std::nullopt},
        {QStringLiteral("Planned Expenses"), Money::formatWithSymbol(result.plannedCents),
            QStringLiteral("Spent so far: ") + Money::formatWithSymbol(spent), QStringLiteral("cart"),
            BudgetTone::warning, std::nullopt},
        {isSurplus ? QStringLiteral("Projected Surplus") : QStringLiteral("Projected Shortfall"),
            Money::formatWithSymbol(surplus),
            result.expectedIncomeCents < 1 ? QStringLiteral("Add income to see this")
                                           : percentText(std::abs(surplus), result.expectedIncomeCents)
                    + QStringLiteral(" of expected income"),
            isSurplus ? QStringLiteral("checkmark.circle") : QStringLiteral("exclamationmark.triangle"),
            isSurplus ? BudgetTone::positive : BudgetTone::negative, std::nullopt},
        {QStringLiteral("Budget Used"), percentText(spent, result.plannedCents),
            over == 0 ? QStringLiteral("No categories over budget")
                      : plural(over, QStringLiteral("category"), QStringLiteral("categories"))
                    + QStringLiteral(" over budget"),
            status.icon, status.tone,
            result.plannedCents < 1 ? 0.0 : std::max(0.0, double(spent) / double(result.plannedCents))},
    };
}

// Builds the alerts in order of urgency, then sorts by rank: 0 for a shortfall or overspending, 1
// for warnings, 2 for the all-clear. The order of the loops matters, because it is what remains
// within a rank.
QList<BudgetAlert> budgetAlerts(const BudgetResult& result)
{
    QList<BudgetAlert> alerts;
    if (result.expectedIncomeCents < result.plannedCents)
        alerts.append({QStringLiteral("Planned expenses exceed expected income by ")
                + Money::formatWithSymbol(result.plannedCents - result.expectedIncomeCents)
                + QLatin1Char('.'),
            QStringLiteral("exclamationmark.triangle.fill"), BudgetTone::negative, 0});
    const QList<BudgetRow> rows = result.allRows();
    for (const BudgetRow& row : rows) {
        // Spending equal to the budget is not over; it falls to the 90% alerts below. Any spending
        // on a budget of 0 is over.
        if (row.budgetCents < row.spentCents)
            alerts.append({row.item.category + QStringLiteral(" is ")
                    + Money::formatWithSymbol(row.spentCents - row.budgetCents)
                    + QStringLiteral(" over budget (") + Money::formatWithSymbol(row.spentCents)
                    + QStringLiteral(" of ") + Money::formatWithSymbol(row.budgetCents)
                    + QStringLiteral(")."),
                QStringLiteral("exclamationmark.triangle.fill"), BudgetTone::negative, 0});
    }
    // The lower limit belongs to the range and the upper does not, so a row at exactly 90% gets
    // one alert, not two. Rows over budget have had theirs already and are kept out, as are rows
    // without a budget to divide by.
    const auto within = [](const BudgetRow& row, double from, double below) {
        if (row.budgetCents < 1 || row.spentCents > row.budgetCents)
            return false;
        const double ratio = double(row.spentCents) / double(row.budgetCents);
        return ratio >= from && ratio < below;
    };
    for (const BudgetRow& row : rows) {
        // No upper limit is needed, since `within` has already ruled out anything above 100%.
        if (within(row, 0.9, INFINITY))
            alerts.append(rowAlert(row, QStringLiteral("exclamationmark.circle.fill")));
    }
    for (const BudgetRow& row : rows) {
        if (within(row, 0.7, 0.9))
            alerts.append(rowAlert(row, QStringLiteral("arrow.up.right.circle.fill")));
    }
    // The all-clear needs an empty list and at least one section, so a month without budgets gets
    // no praise and unbudgeted spending prevents it.
    if (result.unbudgetedCents >= 1)
        alerts.append({Money::formatWithSymbol(result.unbudgetedCents)
                + QStringLiteral(" was spent in categories that have no budget."),
            QStringLiteral("questionmark.circle.fill"), BudgetTone::warning, 1});
    else if (alerts.isEmpty() && !result.sections.isEmpty())
        alerts.append(
            {QStringLiteral("Everything is within budget for ") + result.month.title() + QLatin1Char('.'),
                QStringLiteral("checkmark.circle.fill"), BudgetTone::positive, 2});
    // Has to be stable, so that rows at 90% or more stay ahead of those from 70%, which have the
    // same rank.
    std::stable_sort(alerts.begin(), alerts.end(),
        [](const BudgetAlert& a, const BudgetAlert& b) { return a.rank < b.rank; });
    // Cut only after sorting, so the least urgent alerts are the ones lost.
    if (alerts.size() > 10)
        alerts.resize(10);
    return alerts;
}

// Puts each row in exactly one count, testing for overspending first. A row at exactly 100% is
// close, and one with neither budget nor spending is on track. Unlike the alerts, the counts are
// not limited to ten.
BudgetAlertCounts budgetAlertCounts(const BudgetResult& result)
{
    BudgetAlertCounts counts;
    for (const BudgetRow& row : result.allRows()) {
        if (row.spentCents > row.budgetCents)
            ++counts.over;
        else if (row.budgetCents >= 1 && double(row.spentCents) / double(row.budgetCents) >= 0.7)
            ++counts.close;
        else
            ++counts.onTrack;
    }
    return counts;
}

QString calculationResultText(const QString& typed)
{
    static const QString operators = QStringLiteral("+-*/×÷x");
    const std::optional<qint64> cents = Money::parse(typed);
    // The first character is skipped so that the sign of "-50" does not make it a calculation;
    // std::min keeps the start within an empty text.
    const bool calculation = std::any_of(typed.cbegin() + std::min<qsizetype>(1, typed.size()), typed.cend(),
        [](QChar c) { return operators.contains(c); });
    return cents && calculation ? QStringLiteral("  = ") + Money::format(*cents) : QString();
}

// Adds monthlyCents and monthSpentCents, not the budgetCents and spentCents that the alerts
// compare. No rows give zero for both.
BudgetMonthlyTotals budgetMonthlyTotals(const QList<BudgetRow>& rows)
{
    MoneyTotal budget;
    MoneyTotal spent;
    for (const BudgetRow& row : rows) {
        budget += row.monthlyCents;
        spent += row.monthSpentCents;
    }
    // budgetResult has checked that the sums of its sections and cost types fit.
    return {budget.value().value_or(0), spent.value().value_or(0)};
}

} // namespace vesmor
