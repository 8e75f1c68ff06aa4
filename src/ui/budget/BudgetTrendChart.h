#pragma once

#include "budget/BudgetTrend.h"

#include <QWidget>

namespace vesmor {

class ReadingBar;

// The content of the "Spending Trend" card: actual spending as a solid line in the accent colour
// against the budget as a dashed line, month by month, oldest on the left.
class BudgetTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit BudgetTrendChart(QWidget* parent = nullptr);

    void setTrend(const QList<BudgetTrendPoint>& trend);
    const QList<BudgetTrendPoint>& trend() const { return trend_; }
    // While the months are read beside the window: a moving bar in place of the lines.
    void setReading(bool reading);
    bool reading() const;

    QSize sizeHint() const override { return QSize(360, 190); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<BudgetTrendPoint> trend_;
    ReadingBar* readingBar_;
};

} // namespace vesmor
