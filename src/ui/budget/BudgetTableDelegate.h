#pragma once

#include <QStyledItemDelegate>

namespace vesmor {

// Draws the lines of the budget category table: section headers with their fold chevron,
// category lines with their cost-type pill and notes, the budget amount as a link, the usage
// bar with its percentage, the status with its symbol, the pencil, and the total line.
class BudgetTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The name a category line shows in a cell of that width, drawn in `font`.
    static QString shownName(const QFont& font, const QRect& cell, const QModelIndex& index);

private:
    void paintCategory(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintAmount(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintUsage(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace vesmor
