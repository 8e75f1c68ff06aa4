#pragma once

#include "reports/CategoryReport.h"

#include <QList>
#include <QString>

namespace vesmor {

// One share of the Home page's income bar.
struct IncomeSlice {
    QString id; // the top-level category's name, or "Other"
    qint64 cents = 0; // always above 0
    int index = 0; // chart palette colour: 0 to 5, 11 for "Other"

    bool operator==(const IncomeSlice&) const = default;
};

// The six largest top-level categories with income above 0, in the report's order, and the
// rest of the positive ones together as "Other". Categories that lost money take no share.
QList<IncomeSlice> incomeSlices(const QList<CatNode>& income);

} // namespace vesmor
