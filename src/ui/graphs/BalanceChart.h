#pragma once

#include "graphs/BalanceGraph.h"

#include <QtCharts/QChartView>

#include <optional>

namespace vesmor {

class GraphTooltip;

// The lines of the balance and net-worth graphs over time, the thicker "Net Worth" line, the
// shaded area under a combined line, and, while the pointer is over the chart, a rule at the
// nearest sample date with a tooltip of every line's value there.
class BalanceChart : public QChartView {
    Q_OBJECT
public:
    explicit BalanceChart(QWidget* parent = nullptr);

    // Draws the lines; `shaded` puts the area under the first one.
    void setData(const BalanceGraphData& data, bool shaded);

    const std::optional<QDate>& hoverDate() const { return hoverDate_; }
    // Moves the rule and the tooltip to the sample date nearest to the pointer at `position`
    // (viewport coordinates); nothing changes where the chart gives no date.
    void hoverAt(const QPoint& position);
    void endHover();
    GraphTooltip* tooltip() const { return tooltip_; }
    QStringList valueLabels() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void rebuild();
    void placeTooltip();

    BalanceGraphData data_;
    bool shaded_ = false;
    std::optional<QDate> hoverDate_;
    GraphTooltip* tooltip_;
};

} // namespace vesmor
