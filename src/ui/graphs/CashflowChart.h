#pragma once

#include "graphs/CashflowData.h"
#include "widgets/HoverChartView.h"

namespace vesmor {

// The monthly bars of a cash-flow graph: the series of a month stacked, or for income and
// expenses side by side; a money axis, a legend from two series on, and while the pointer is
// over the chart a rule at the nearest data month with a tooltip of that month's bars.
class CashflowChart : public HoverChartView {
    Q_OBJECT
public:
    explicit CashflowChart(QWidget* parent = nullptr);

    void setData(const CashflowData& data, GraphKind kind);

    // The colour of each of the data's series names, in order.
    QList<QColor> colors() const;

    // Selects the data month nearest to the pointer at `position` (viewport coordinates), its
    // first day; nothing changes where the chart gives no date.
    void hoverAt(const QPoint& position) override;
    // The position of a month on the time axis, in viewport coordinates.
    QPoint monthPosition(const QDate& month) const;

protected:
    std::optional<qreal> ruleX() const override;
    void rebuild() override;
    void placeTooltip() override;

private:
    // The months the time axis shows: every month from the first data month to the last.
    int slotOf(const QDate& month) const;
    qreal slotX(const QDate& month) const;

    CashflowData data_;
    GraphKind kind_ = GraphKind::expenses;
    QDate firstMonth_;
    int slots_ = 0;
};

} // namespace vesmor
