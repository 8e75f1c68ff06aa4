#pragma once

#include "graphs/CustomGraph.h"
#include "graphs/CustomGraphData.h"
#include "widgets/HoverChartView.h"

#include <QColor>
#include <QDate>
#include <QList>

#include <optional>

namespace vesmor {

// The chart of a custom graph: stacked bars, income and expense bars side by side, or one
// smoothed line per series, over every period from the first to the last. While the pointer is
// over it a rule marks the nearest period with data and a card lists that period's amounts.
class CustomGraphChart : public HoverChartView {
    Q_OBJECT
public:
    explicit CustomGraphChart(QWidget* parent = nullptr);

    // Draws the data afresh; whatever the pointer had selected is let go.
    void setData(const CustomGraphData& data, const CustomGraph& graph);

    // One colour per series, the same in the chart, its legend and the totals table: income
    // and expenses by meaning, any other series by its place in the theme's chart palette.
    static QList<QColor> colors(const QStringList& names, bool incomeAndExpenses);
    static QColor colorOf(const QString& name, int position, bool incomeAndExpenses);

    // The periods along the axis, one per bar slot or line point.
    const QList<QDate>& axisPeriods() const { return axis_; }
    // Selects the period nearest to the pointer at `position` (viewport coordinates).
    void hoverAt(const QPoint& position) override;
    // The viewport position of a period's centre on the x axis.
    QPoint positionOf(const QDate& period) const;

protected:
    std::optional<qreal> ruleX() const override;
    void rebuild() override;
    void placeTooltip() override;
    void resized(const QSize& oldSize) override;

private:
    // Each series' points along the axis; `low` and `high` take in their values.
    QList<QList<QPointF>> linePoints(double& low, double& high) const;
    // Adds one empty line per series and gives each its points, to set once the axes are.
    QList<QList<QPointF>> addLines(const QList<QColor>& palette, double& low, double& high);
    // New points for the same lines over the same periods, and the money axis they need.
    void refill();
    void addBars(const QList<QColor>& palette, double& low, double& high);
    qreal sceneX(const QDate& period) const;

    CustomGraphData data_;
    CustomGraph graph_;
    QList<QDate> axis_;
    QList<QDate> periods_; // those with data, which the pointer snaps to
};

} // namespace vesmor
