#pragma once

#include "reports/LineCategories.h"
#include "reports/ReportLines.h"
#include "reports/ReportSums.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <vector>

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

// The same, line by line, as a scan hands them out.
class OverTimeSums {
public:
    OverTimeSums(const AppStore& store, const ReportTexts& texts, const QString& period);
    OverTimeSums(const CategoryKinds& kinds, const ReportTexts& texts, const QString& period);
    void add(const PackedLine& line);
    OverTimeReport finish() const;

private:
    struct TopCategory {
        QString name;
        qint64 total = 0;
        SumsByIndex byPeriod;
    };
    int periodOf(qint32 date);
    int topOf(qint32 category);
    std::vector<int> periodOrder() const;
    std::vector<int> rankedCategories() const;
    void appendPoints(QList<SeriesPoint>& points, int period, const std::vector<int>& ranked) const;

    const ReportTexts& texts_;
    QString period_;
    LineCategories categories_;
    QStringList keys_;
    QHash<QString, int> keyIndex_;
    std::vector<int> periodOfDate_; // by the day's text
    std::vector<int> topOfCategory_; // by the category's text
    SumsByIndex spending_; // by period
    SumsByIndex income_;
    std::vector<TopCategory> top_;
    QHash<QString, int> topIndex_;
};

} // namespace vesmor
