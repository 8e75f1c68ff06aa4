#pragma once

#include "graphs/CashflowData.h"

#include <QWidget>

class QGridLayout;
class QScrollArea;

namespace vesmor {

// The figures under the cash-flow chart: money in, money out and the net with their monthly
// averages, or the period's categories with their sums, monthly averages and shares.
class CashflowSummary : public QWidget {
    Q_OBJECT
public:
    explicit CashflowSummary(QWidget* parent = nullptr);

    void setData(const CashflowData& data, GraphKind kind);
    // The texts of the cells of one row below the heading (0 is the first figure row).
    QStringList rowTexts(int row) const;
    int rowCount() const;
    // The colour of a row's dot or amount, as drawn.
    QColor rowColor(int row) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void clearGrid();
    void addHeading(const QStringList& titles);
    void addDivider(int row);
    void buildTotals();
    void buildBreakdown();

    CashflowData data_;
    GraphKind kind_ = GraphKind::expenses;
    QScrollArea* scroll_;
    QWidget* content_;
    QGridLayout* grid_;
    int columns_ = 0;
    bool restylePending_ = false;
    QList<int> figureRows_; // grid rows of the figures, in order
    QList<QColor> rowColors_;
};

} // namespace vesmor
