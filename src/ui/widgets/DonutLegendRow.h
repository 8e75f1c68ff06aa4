#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace vesmor {

class DonutChart;

// The chart area of a breakdown: a ring chart, its legend in a scroll area beside it and a
// column with the total and a line under it; or, when there is nothing to break down, a line of
// text in their place. The host fills the legend and answers the chart's signals; while a sector
// is hovered, every legend row is repainted so that the hovered one can show it.
class DonutLegendRow : public QWidget {
    Q_OBJECT
public:
    // How wide the legend may grow. A legend that keeps its scroll bar showing does not shift its
    // amounts sideways when its rows outgrow it.
    struct Legend {
        int minimumWidth;
        int maximumWidth;
        Qt::ScrollBarPolicy scrollBar;
    };

    DonutLegendRow(const QString& emptyText, const Legend& legend, QWidget* parent);

    QLabel* emptyText() const { return empty_; }
    DonutChart* chart() const { return chart_; }
    QVBoxLayout* legend() const { return legend_; }
    QLabel* total() const { return total_; }
    QLabel* caption() const { return caption_; }

    // The chart row, or the empty text in its place.
    void setEmpty(bool empty);
    // Neither, but a bar telling that the breakdown is being read, until the next setEmpty.
    void setReading();

private:
    QWidget* buildTotals(QWidget* parent);

    QLabel* empty_ = nullptr;
    QWidget* reading_ = nullptr;
    QWidget* chartRow_ = nullptr;
    DonutChart* chart_ = nullptr;
    QVBoxLayout* legend_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* caption_ = nullptr;
};

} // namespace vesmor
