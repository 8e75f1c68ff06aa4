#pragma once

#include "valuations/Valuations.h"

#include <QtCharts/QChartView>

namespace vesmor {

// The line of a valuation history, oldest value on the left, a dot at each value; money labels
// on the value axis. It draws nothing of its own under two points: the page hides it then.
class ValuationChart : public QChartView {
    Q_OBJECT
public:
    explicit ValuationChart(QWidget* parent = nullptr);

    void setPoints(const QList<ValuationPoint>& points);
    // The labels of the value axis, bottom up.
    QStringList valueLabels() const;
    int pointCount() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    QList<ValuationPoint> points_;
};

} // namespace vesmor
