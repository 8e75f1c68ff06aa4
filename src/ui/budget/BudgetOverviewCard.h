#pragma once

#include "budget/BudgetResult.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace vesmor {

class DonutChart;

// The content of the "Budget Overview" card: a ring of the month's spending by budget group with
// the share of the budget used in its centre, and a legend of the groups. Pointing at a sector
// or a legend row marks the group in both; choosing one asks for its drill-down.
class BudgetOverviewCard : public QWidget {
    Q_OBJECT
public:
    explicit BudgetOverviewCard(QWidget* parent = nullptr);

    void setResult(const BudgetResult& result);

    DonutChart* chart() const { return chart_; }
    QLabel* centreFigure() const { return centre_; }
    QLabel* emptyText() const { return empty_; }
    // The legend's rows, one per group with spending.
    QList<QWidget*> legendRows() const;
    // The group marked now, from the ring or the legend.
    const std::optional<QString>& hoveredGroup() const;
    void setHoveredGroup(const std::optional<QString>& group);

Q_SIGNALS:
    void groupChosen(const QString& group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildLegend();
    QWidget* legendRow(const BudgetSection& section, qint64 spent, qint64 planned, const QColor& color);
    std::array<QString, 3> tooltip(const QString& group) const;

    BudgetResult result_;
    QLabel* empty_;
    QWidget* filled_;
    DonutChart* chart_;
    QLabel* centre_;
    QVBoxLayout* legend_;
};

} // namespace vesmor
