#pragma once

#include "graphs/RegisterChart.h"

#include <QtCharts/QChartView>

#include <optional>

class QLabel;

namespace vesmor {

class GraphTooltip;

// The line chart of the strip above a register: a property or debt account's balance over the
// period, or income, expenses and net per day, week or month. Pointing at the chart (or the
// arrow keys) selects a date; the point nearest to it gets a rule and a tooltip. The selection
// outlives a redraw and is matched to the nearest new point.
class BalanceTrendChart : public QChartView {
    Q_OBJECT
public:
    explicit BalanceTrendChart(QWidget* parent = nullptr);

    void showBalance(
        const QList<RegisterChart::BalancePoint>& points, const QString& title, const QString& period);
    void showTrend(
        const QList<RegisterChart::Bucket>& buckets, const RegisterChart::Totals& totals, const QString& period);

    bool isEmpty() const { return dates_.isEmpty(); }
    // The dates of the drawn points (or buckets), in order.
    const QList<QDate>& dates() const { return dates_; }
    const std::optional<QDate>& selectedDate() const { return selected_; }
    void setSelectedDate(const std::optional<QDate>& date);
    // The date of the point the rule stands at: the one nearest to the selected date.
    std::optional<QDate> markedDate() const;
    // Selects the date under a point of the viewport.
    void selectAt(const QPoint& position);

    GraphTooltip* tooltip() const { return tooltip_; }
    QLabel* emptyLabel() const { return empty_; }
    QStringList valueLabels() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    enum class Mode { balance, trend };

    void rebuild();
    void addDateAxis();
    void placeTooltip();
    void placeEmptyLabel();
    void updateAccessibleText();

    Mode mode_ = Mode::trend;
    QList<RegisterChart::BalancePoint> balance_;
    QList<RegisterChart::Bucket> buckets_;
    RegisterChart::Totals totals_;
    QString title_;
    QString period_;
    QList<QDate> dates_;
    std::optional<QDate> selected_;
    GraphTooltip* tooltip_;
    QLabel* empty_;
};

} // namespace vesmor
