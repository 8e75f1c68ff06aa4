#pragma once

#include "budget/BudgetResult.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// The colour roles the budget page draws with; the views turn them into the theme's colours.
enum class BudgetTone { positive, warning, negative, info, accent };

// How a status is shown: its words, its symbol and its colour.
struct BudgetStatusLook {
    QString label; // "Within budget", "Approaching", "Near the limit", "Over budget"
    QString icon;
    BudgetTone tone = BudgetTone::positive;
};
BudgetStatusLook budgetStatusLook(BudgetStatus status);

// "—" for a whole below a cent, else the nearest whole percentage ("33%"; halves away from 0).
QString percentText(qint64 part, qint64 whole);

// How full a usage bar is: spent over budget, 0 when negative and not capped above; for a budget
// below a cent full when anything was spent, else empty.
double budgetUsageFraction(qint64 spent, qint64 budget);

// One summary tile of the month.
struct BudgetTileFigures {
    QString title;
    QString value;
    QString detail;
    QString icon;
    BudgetTone tone = BudgetTone::info;
    std::optional<double> progress;

    bool operator==(const BudgetTileFigures&) const = default;
};

// Expected income, planned expenses, the projected surplus or shortfall, and the budget used.
QList<BudgetTileFigures> budgetSummaryTiles(const BudgetResult& result);

// One sentence of the alerts card.
struct BudgetAlert {
    QString text; // also its identity
    QString icon;
    BudgetTone tone = BudgetTone::warning;
    int rank = 0;

    bool operator==(const BudgetAlert&) const = default;
};

// At most ten alerts, shortfall and overspending first.
QList<BudgetAlert> budgetAlerts(const BudgetResult& result);

// The chip row: rows over budget, close to the limit (70 % or more), and on track.
struct BudgetAlertCounts {
    int over = 0;
    int close = 0;
    int onTrack = 0;

    bool operator==(const BudgetAlertCounts&) const = default;
};
BudgetAlertCounts budgetAlertCounts(const BudgetResult& result);

// "  = 1,234.50" when the typed text is a calculation that can be worked out (an operator after
// its first character), else "": the tail of the hint under the budget's amount fields.
QString calculationResultText(const QString& typed);

// The monthly figures of a set of rows: monthly budgets and this month's spending.
struct BudgetMonthlyTotals {
    qint64 budgetCents = 0;
    qint64 spentCents = 0;
    qint64 remainingCents() const { return budgetCents - spentCents; }
};
// The sums of rows of one BudgetResult: a section's or a cost type's, which budgetResult made sure
// amounts hold, with what is left of them.
BudgetMonthlyTotals budgetMonthlyTotals(const QList<BudgetRow>& rows);

} // namespace vesmor
