#pragma once

#include "graphs/CashflowData.h"

#include <QtCharts/QChartView>

#include <optional>

namespace vesmor {

class GraphTooltip;

// The monthly bars of a cash-flow graph: the series of a month stacked, or for income and
// expenses side by side; a money axis, a legend from two series on, and while the pointer is
// over the chart a rule at the nearest data month with a tooltip of that month's bars.
class CashflowChart : public QChartView {
    Q_OBJECT
public:
    explicit CashflowChart(QWidget* parent = nullptr);

    void setData(const CashflowData& data, GraphKind kind);

    // The colour of each of the data's series names, in order.
    QList<QColor> colors() const;

    const std::optional<QDate>& hoverMonth() const { return hoverMonth_; }
    // Moves the rule and the tooltip to the data month nearest to the pointer at `position`
    // (viewport coordinates); nothing changes where the chart gives no date.
    void hoverAt(const QPoint& position);
    void endHover();
    GraphTooltip* tooltip() const { return tooltip_; }
    // The position of a month on the time axis, in viewport coordinates.
    QPoint monthPosition(const QDate& month) const;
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
    // The months the time axis shows: every month from the first data month to the last.
    int slotOf(const QDate& month) const;
    qreal slotX(const QDate& month) const;

    CashflowData data_;
    GraphKind kind_ = GraphKind::expenses;
    QDate firstMonth_;
    int slots_ = 0;
    std::optional<QDate> hoverMonth_;
    GraphTooltip* tooltip_;
};

} // namespace vesmor
