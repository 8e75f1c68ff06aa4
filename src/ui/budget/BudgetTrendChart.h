#pragma once

#include "budget/BudgetTrend.h"

#include <QWidget>

namespace vesmor {

// The content of the "Spending Trend" card: actual spending as a solid line in the accent colour
// against the budget as a dashed line, month by month, oldest on the left.
class BudgetTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit BudgetTrendChart(QWidget* parent = nullptr);

    void setTrend(const QList<BudgetTrendPoint>& trend);
    const QList<BudgetTrendPoint>& trend() const { return trend_; }

    QSize sizeHint() const override { return QSize(360, 190); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<BudgetTrendPoint> trend_;
};

} // namespace vesmor
