/*
 * Swaps an amount's text for a compact form when the full figure is wider than its cell. The
 * delegate does this while the style option is prepared, so the model's own text stays unchanged.
 */
#include "widgets/AmountCell.h"

#include "graphs/GraphFormat.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

namespace vesmor {

QString fittedAmount(const QString& full, qint64 cents, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(full) <= width)
        return full;
    return GraphFormat::compact(double(cents) / 100.0);
}

AmountCellDelegate::AmountCellDelegate(int centsRole, QObject* parent)
    : QStyledItemDelegate(parent)
    , centsRole_(centsRole)
{
}

void AmountCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant cents = index.data(centsRole_);
    if (option->text.isEmpty() || !cents.isValid())
        return;
    // The style keeps a margin on either side of a cell's text.
    const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
    // Both margins come off the width: with a metric of 2 the margin is 3, and a cell 100 wide
    // leaves 94 for the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
    option->text = fittedAmount(
        option->text, cents.toLongLong(), option->fontMetrics, option->rect.width() - 2 * margin);
}

} // namespace vesmor
