#pragma once

#include "budget/BudgetFigures.h"

#include <QFrame>

class QLabel;

namespace vesmor {

class BudgetBar;

// One summary tile: a symbol, a caption, a large figure, a detail line and, when the figures
// carry progress, a bar; tinted with the tile's colour.
class BudgetTile : public QFrame {
    Q_OBJECT
public:
    explicit BudgetTile(QWidget* parent = nullptr);

    void setFigures(const BudgetTileFigures& figures);
    const BudgetTileFigures& figures() const { return figures_; }

    QLabel* titleLabel() const { return title_; }
    QLabel* valueLabel() const { return value_; }
    QLabel* detailLabel() const { return detail_; }
    BudgetBar* bar() const { return bar_; }
    // The colour of the title and detail, and the tinted background they stand on.
    QColor captionColor() const;
    QColor ground() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    BudgetTileFigures figures_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* value_;
    QLabel* detail_;
    BudgetBar* bar_;
};

} // namespace vesmor
