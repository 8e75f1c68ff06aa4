#pragma once

#include "graphs/BalanceGraph.h"
#include "graphs/HoverChartView.h"

#include <optional>

namespace vesmor {

// The lines of the balance and net-worth graphs over time, the thicker "Net Worth" line, the
// shaded area under a combined line, and, while the pointer is over the chart, a rule at the
// nearest sample date with a tooltip of every line's value there.
class BalanceChart : public HoverChartView {
    Q_OBJECT
public:
    explicit BalanceChart(QWidget* parent = nullptr);

    // Draws the lines; `shaded` puts the area under the first one.
    void setData(const BalanceGraphData& data, bool shaded);

    const std::optional<QDate>& hoverDate() const { return hoverDate_; }
    // Moves the rule and the tooltip to the sample date nearest to the pointer at `position`
    // (viewport coordinates); nothing changes where the chart gives no date.
    void hoverAt(const QPoint& position) override;
    QStringList valueLabels() const;

protected:
    std::optional<qreal> ruleX() const override;
    QColor ruleColor() const override;
    void clearHover() override;
    void rebuild() override;
    void placeTooltip() override;

private:

    BalanceGraphData data_;
    bool shaded_ = false;
    std::optional<QDate> hoverDate_;
};

} // namespace vesmor
