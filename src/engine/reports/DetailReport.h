#pragma once

#include "reports/ReportLines.h"

#include <QList>
#include <QString>

namespace vesmor {

// The lines of one category, oldest first.
struct DetailGroup {
    QString category; // as on the lines, or "Uncategorized"
    ReportLineList lines;
    qint64 total = 0;
};

struct DetailReport {
    QList<DetailGroup> groups; // by category name
    qint64 total = 0;
};

// Every line under its category; within a category by day, then by line number.
DetailReport buildDetail(const ReportLineList& lines);

} // namespace vesmor
