#include "reports/OverTimeReportView.h"

#include "reports/ReportCharts.h"
#include "reports/ReportStyle.h"
#include "reports/ReportSums.h"
#include "reports/ReportTable.h"
#include "themes/ThemePaint.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHash>
#include <QStackedBarSeries>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

namespace vesmor {

namespace {

// One bar per period that has points, one segment per category, in the order met.
QChart* stackedChart(const QList<SeriesPoint>& points)
{
    QStringList periods;
    QHash<QString, int> periodIndex;
    QStringList categories;
    QHash<QString, QBarSet*> sets;
    for (const SeriesPoint& point : points) {
        if (!periodIndex.contains(point.label)) {
            periodIndex.insert(point.label, int(periods.size()));
            periods << point.label;
        }
        if (!sets.contains(point.category)) {
            categories << point.category;
            sets.insert(point.category, nullptr);
        }
    }
    auto* series = new QStackedBarSeries;
    for (qsizetype i = 0; i < categories.size(); ++i) {
        auto* set = new QBarSet(categories.at(i));
        set->setColor(ThemePaint::paletteColor(int(i)));
        set->setBorderColor(Qt::transparent);
        for (qsizetype p = 0; p < periods.size(); ++p)
            set->append(0.0);
        sets[categories.at(i)] = set;
        series->append(set);
    }
    for (const SeriesPoint& point : points) {
        QBarSet* set = sets.value(point.category);
        const int at = periodIndex.value(point.label);
        set->replace(at, set->at(at) + point.value);
    }
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(ReportCharts::thinnedLabels(periods, 12));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setVisible(!categories.isEmpty());
    return chart;
}

} // namespace

OverTimeReportView::OverTimeReportView(const OverTimeReport& report, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("overTimeReport"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    if (report.periods.isEmpty()) {
        stack->addWidget(ReportStyle::emptyReport(this));
        return;
    }
    chart_ = stackedChart(report.points);
    stack->addWidget(ReportCharts::chartPanel(chart_, this));
    stack->addWidget(ReportStyle::divider(this));
    QList<QList<ReportCell>> rows;
    for (const PeriodRow& period : report.periods) {
        rows.append({{period.label}, ReportCell::money(period.spending), ReportCell::money(period.income),
            ReportCell::money(minusCents(period.income, period.spending))});
    }
    auto* model = new ReportTableModel(
        {{QStringLiteral("Period")}, {QStringLiteral("Spending"), 120}, {QStringLiteral("Income"), 120},
            {QStringLiteral("Income \u2212 Spending"), 140}},
        rows);
    table_ = reportTable(model, true, this);
    table_->setObjectName(QStringLiteral("periodTable"));
    stack->addWidget(table_, 1);
}

} // namespace vesmor
