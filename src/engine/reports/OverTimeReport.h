#pragma once

#include "reports/ReportLines.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace vesmor {

class AppStore;

// One period of the spending over time table.
struct PeriodRow {
    QString key; // "yyyy", "yyyy Qn" or "yyyy-MM"
    QString label; // "Mar 2024" for a month, else the key
    qint64 spending = 0; // payments counted positive
    qint64 income = 0; // deposits counted positive

    bool operator==(const PeriodRow&) const = default;
};

// One bar segment of the chart: a category's spending in one period.
struct SeriesPoint {
    QUuid id;
    QString label; // the period's label
    QString category; // a top-level category, "Uncategorized" or "Other"
    double value = 0; // currency units
};

struct OverTimeReport {
    QList<PeriodRow> periods;
    QList<SeriesPoint> points;
};

// The period a day falls in: "year", "quarter", or by month for any other text.
QString periodKey(const QString& day, const QString& period);

// Spending and income of every period that has lines, and the spending of the seven largest
// top-level categories in each period, the rest folded into "Other".
OverTimeReport buildOverTime(const AppStore& store, const ReportLineList& lines, const QString& period);

} // namespace vesmor
