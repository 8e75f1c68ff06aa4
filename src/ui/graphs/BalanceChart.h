#pragma once

#include "graphs/BalanceGraph.h"
#include "widgets/HoverChartView.h"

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

    // Selects the sample date nearest to the pointer at `position` (viewport coordinates);
    // nothing changes where the chart gives no date.
    void hoverAt(const QPoint& position) override;

protected:
    std::optional<qreal> ruleX() const override;
    void rebuild() override;
    void placeTooltip() override;
    void resized(const QSize& oldSize) override;

private:
    int dateTickCount() const;

    BalanceGraphData data_;
    bool shaded_ = false;
};

} // namespace vesmor
