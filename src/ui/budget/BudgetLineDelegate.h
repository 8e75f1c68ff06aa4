#pragma once

#include <QStyledItemDelegate>

namespace vesmor {

// Cells of one or two lines for the budget page's small tables: the item's text, and under it a
// caption in the secondary text colour; a link cell draws its text underlined in the accent
// colour. Alignment and the main text's colour come from the item.
class BudgetLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Role {
        captionRole = Qt::UserRole + 40, // QString: the second line
        linkRole, // bool
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vesmor
