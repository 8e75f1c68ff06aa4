#pragma once

#include "themes/Theme.h"

#include <QStyledItemDelegate>

class QHeaderView;

namespace vesmor {

class RegisterModel;

// Draws the cells of a register's rows from its model and the effective theme: the selection
// band with its leading bar, amounts, category pills, tag capsules, status marks, the split
// lines under a split row, the faint divider under every row and the line between future and
// past rows.
class RegisterDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RegisterDelegate(RegisterModel& model, QObject* parent = nullptr);

    // The colours of the money and the dimmed texts of a row, each made readable on the ground
    // the row is drawn on (the list, or the tint of a selected row or of a split line).
    struct MoneyInk {
        QColor ground;
        QColor text;
        QColor deposit;
        QColor balance;
        QColor negativeBalance;
        QColor secondary;
    };
    enum class RowGround { plain, selected, splitLine };
    static MoneyInk moneyInk(const Theme& theme, const QPalette& palette, RowGround ground);

    // A row's height: one line of text with 5 px above and below.
    static int rowHeight(const QFont& font);
    // The rectangle of the cell's content inside its section: spacing and insets left out. The
    // last of the columns shown keeps the inset, whichever column that is.
    static QRect contentRect(const QRect& section, int column, const QHeaderView& header);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    RegisterModel& model_;
};

} // namespace vesmor
