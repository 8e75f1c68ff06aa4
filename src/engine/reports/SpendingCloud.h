#pragma once

#include "reports/LineCategories.h"
#include "reports/ReportLines.h"
#include "reports/ReportSums.h"

#include <QList>
#include <QString>

namespace vesmor {

class AppStore;

// One word of the spending cloud: a top-level category sized by what was spent on it.
struct CloudWord {
    QString name; // a top-level category or "Uncategorized"
    qint64 cents = 0; // net spending, always above zero
    double size = 0; // font size in points: 51 for the largest word, towards 13 for the smallest
    int colorIndex = 0; // rank by amount, 0 for the largest

    bool operator==(const CloudWord&) const = default;
};

// The net spending of at most the 60 largest top-level categories, in name order.
QList<CloudWord> buildCloud(const AppStore& store, const ReportLineList& lines);

// The same, line by line, as a scan hands them out.
class CloudSums {
public:
    CloudSums(const AppStore& store, const ReportTexts& texts);
    CloudSums(const CategoryKinds& kinds, const ReportTexts& texts);
    void add(const PackedLine& line);
    QList<CloudWord> finish();

private:
    LineCategories categories_;
    SumsByIndex spent_; // by the category's text
};

} // namespace vesmor
