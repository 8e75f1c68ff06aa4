#pragma once

#include "reports/CategoryReport.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// The report figures of the Home page: income and spending of the year to date by top-level
// category, income of the last twelve months, and what went into paying cards and loans.
struct HomeStats {
    QList<CatNode> spendingYTD;
    QList<CatNode> incomeYTD;
    QList<CatNode> income12;
    qint64 debtPayments12 = 0;
    // The lines add up past what amounts hold: the summaries are left empty, and the page
    // says so where their figures go.
    bool tooLarge = false;

    bool operator==(const HomeStats&) const = default;
};

// Two category summaries, "Year to Date" and "Last 12 Months", over every account not hidden
// from reports, and the debt payments since the first day of the twelve months. The months no
// change touched since the last call are taken from it; only the others are read.
HomeStats homeStats(AppStore& store);

// The same, but on a big book months not kept, half a year of them or more, are read beside the
// window: nothing until they are in, which besideReadings() tells. The month or two a change
// touched are read at once.
std::optional<HomeStats> homeStatsAtHand(AppStore& store);

} // namespace vesmor
