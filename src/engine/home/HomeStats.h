#pragma once

#include "reports/CategoryReport.h"

#include <QList>
#include <QString>

namespace vesmor {

class AppStore;

// The report figures of the Home page: income and spending of the year to date by top-level
// category, income of the last twelve months, and what went into paying cards and loans.
struct HomeStats {
    QList<CatNode> spendingYTD;
    QList<CatNode> incomeYTD;
    QList<CatNode> income12;
    qint64 debtPayments12 = 0;

    bool operator==(const HomeStats&) const = default;
};

// Two category summaries, "Year to Date" and "Last 12 Months", over every account not hidden
// from reports, and the debt payments since the first day of the twelve months.
HomeStats homeStats(AppStore& store);

// The transfers into card and debt accounts (hidden ones included) dated from `since` to today:
// what was paid towards them. Charges, deposits that are no transfer, transfers held in split
// lines and future rows do not count. 0 without a file or on a failing read.
qint64 debtPayments(const AppStore& store, const QString& since);

} // namespace vesmor
