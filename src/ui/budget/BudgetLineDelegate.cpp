/*
 * Measures and draws cells with a main line and an optional caption under it. The height is
 * settled for the whole row, so a cell without a caption is as tall as its neighbour that has one.
 * Painting starts with the style's panel and then puts the lines on top, using the same insets and
 * gap that the height allows for.
 */
#include "budget/BudgetLineDelegate.h"

#include "budget/BudgetPaint.h"
#include "widgets/Typography.h"

#include <QApplication>
#include <QPainter>

namespace vesmor {

namespace {

// One caption in any column of the row is enough, since sizeHint must give the same answer for the
// row's other cells.
bool hasCaptionInRow(const QModelIndex& index)
{
    const QAbstractItemModel* model = index.model();
    for (int column = 0; column < model->columnCount(index.parent()); ++column) {
        if (!index.siblingAtColumn(column).data(BudgetLineDelegate::captionRole).toString().isEmpty())
            return true;
    }
    return false;
}

} // namespace

QSize BudgetLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int line = QFontMetrics(option.font).height();
    const int caption = QFontMetrics(styledFont(option.font, TextStyle::caption)).height();
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // The 10 is the 5 pixels paint leaves above and below. With a line of 16 and a caption of 13,
    // a captioned row is 16 + 14 + 10 = 40 high, a plain one 26.
    return QSize(base.width(), line + (hasCaptionInRow(index) ? caption + 1 : 0) + 10);
}

void BudgetLineDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    const QString text = base.text;
    base.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &base, painter, widget);

    painter->save();
    const Qt::Alignment horizontal = base.displayAlignment & Qt::AlignHorizontal_Mask;
    const QRect area = option.rect.adjusted(5, 5, -5, -5);
    QFont font = option.font;
    // Three steps settle the colour, the later ones winning: the item's brush or the palette, then
    // the link accent, then the selection.
    const QVariant foreground = index.data(Qt::ForegroundRole);
    QColor color = foreground.isValid() ? qvariant_cast<QBrush>(foreground).color()
                                        : option.palette.color(QPalette::Text);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (index.data(linkRole).toBool()) {
        font.setUnderline(true);
        color = BudgetPaint::tone(BudgetTone::accent, option.palette);
    }
    // On the selection the tones and the secondary grey would be drawn on the highlight they
    // were not chosen for: both lines take the selection's own text colour.
    const QColor onSelection = option.palette.color(
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive,
        QPalette::HighlightedText);
    if (selected)
        color = onSelection;
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(color);
    const QRect first(area.left(), area.top(), area.width(), metrics.height());
    painter->drawText(
        first, horizontal | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, area.width()));
    const QString caption = index.data(captionRole).toString();
    if (!caption.isEmpty()) {
        const QFont small = styledFont(option.font, TextStyle::caption);
        const QFontMetrics smallMetrics(small);
        painter->setFont(small);
        painter->setPen(selected ? onSelection : BudgetPaint::secondaryText(option.palette));
        // QRect::bottom() is the last row inside the rectangle, so + 2 leaves one blank pixel, the
        // 1 that sizeHint adds to the caption.
        painter->drawText(QRect(area.left(), first.bottom() + 2, area.width(), smallMetrics.height()),
            horizontal | Qt::AlignVCenter, smallMetrics.elidedText(caption, Qt::ElideRight, area.width()));
    }
    painter->restore();
}

} // namespace vesmor
