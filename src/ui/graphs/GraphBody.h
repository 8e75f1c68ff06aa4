#pragma once

#include "graphs/GraphRange.h"

#include <QStackedWidget>

class QLabel;
class QVBoxLayout;

namespace vesmor {

class SegmentedPicker;

// What the balance and cash-flow graph pages show under their controls: the chart with its
// summary under it, or a line of text in their place when there is nothing to draw, or a moving
// bar while a big book is read beside the window.
class GraphBody : public QStackedWidget {
    Q_OBJECT
public:
    GraphBody(const QString& emptyText, QWidget* parent);

    // The parent for the chart and the summary, which are then placed with `spacing` between.
    QWidget* drawn() const { return drawn_; }
    void place(QWidget* chart, QWidget* summary, int spacing);

    // Says why there is no chart; its text may change with what the page shows.
    QLabel* emptyLabel() const { return empty_; }
    void showChart(bool shown) { setCurrentIndex(shown ? 0 : 1); }
    bool showsChart() const { return currentIndex() == 0; }
    void showReading() { setCurrentIndex(2); }
    bool showsReading() const { return currentIndex() == 2; }

private:
    QWidget* drawn_;
    QLabel* empty_;
};

// The picker of a graph's time range, every range in order, showing `current`.
SegmentedPicker* graphRangePicker(GraphRange current, QWidget* parent);

} // namespace vesmor
