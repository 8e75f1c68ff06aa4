#pragma once

#include "budget/BudgetCompare.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace vesmor {

// The horizontal bars of last month against this month, two per category.
class BudgetCompareBars : public QWidget {
    Q_OBJECT
public:
    explicit BudgetCompareBars(QWidget* parent = nullptr);

    void setEntries(
        const QList<BudgetCompareEntry>& entries, const QString& previousTitle, const QString& currentTitle);
    const QList<BudgetCompareEntry>& entries() const { return entries_; }
    // 46 points per category, at least 200.
    int chartHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<BudgetCompareEntry> entries_;
    QStringList categories_;
    QString previousTitle_;
    QString currentTitle_;
};

// The content of the "Last Month vs. This Month" card: the month titles, the Spent/Budget
// switch, and the bars or the sentence that says why there are none.
class BudgetCompareChart : public QWidget {
    Q_OBJECT
public:
    explicit BudgetCompareChart(QWidget* parent = nullptr);

    // New months keep the chosen measure.
    void setMonths(const BudgetResult& current, const BudgetResult& previous,
        const QHash<QString, qint64>& previousSpent);
    BudgetCompareMeasure measure() const { return measure_; }
    void setMeasure(BudgetCompareMeasure measure);

    QLabel* headerLabel() const { return header_; }
    QLabel* emptyText() const { return empty_; }
    BudgetCompareBars* bars() const { return bars_; }
    QPushButton* measureButton(BudgetCompareMeasure measure) const;

private:
    void refresh();

    BudgetResult current_;
    BudgetResult previous_;
    QHash<QString, qint64> previousSpent_;
    BudgetCompareMeasure measure_ = BudgetCompareMeasure::spent;
    QLabel* header_;
    QButtonGroup* measures_;
    QLabel* empty_;
    BudgetCompareBars* bars_;
};

} // namespace vesmor
