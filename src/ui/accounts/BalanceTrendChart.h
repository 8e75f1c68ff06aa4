#pragma once

#include "graphs/RegisterChart.h"
#include "widgets/HoverChartView.h"

class QLabel;

namespace vesmor {

// The line chart of the strip above a register: a property or debt account's balance over the
// period, or income, expenses and net per day, week or month. Pointing at the chart (or the
// arrow keys) selects a date; the point nearest to it gets a rule and a tooltip. The selection
// outlives a redraw and is matched to the nearest new point.
class BalanceTrendChart : public HoverChartView {
    Q_OBJECT
public:
    explicit BalanceTrendChart(QWidget* parent = nullptr);

    void showBalance(
        const QList<RegisterChart::BalancePoint>& points, const QString& title, const QString& period);
    void showTrend(const QList<RegisterChart::Bucket>& buckets, const RegisterChart::Totals& totals,
        const QString& period);

    bool isEmpty() const { return dates_.isEmpty(); }
    // The dates of the drawn points (or buckets), in order.
    const QList<QDate>& dates() const { return dates_; }
    // The date of the point the rule stands at: the one nearest to the selected date.
    std::optional<QDate> markedDate() const;
    // Selects the date under a point of the viewport.
    void hoverAt(const QPoint& position) override;

    QLabel* emptyLabel() const { return empty_; }

protected:
    std::optional<qreal> ruleX() const override;
    void rebuild() override;
    void placeTooltip() override;
    void resized(const QSize& oldSize) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Mode { balance, trend };

    void addDateAxis();
    void placeEmptyLabel();
    void updateAccessibleText();

    Mode mode_ = Mode::trend;
    QList<RegisterChart::BalancePoint> balance_;
    QList<RegisterChart::Bucket> buckets_;
    RegisterChart::Totals totals_;
    QString title_;
    QString period_;
    QList<QDate> dates_;
    QLabel* empty_;
};

} // namespace vesmor
