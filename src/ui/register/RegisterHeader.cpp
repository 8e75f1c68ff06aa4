/*
 * Paints a register's column titles itself, with a mark beside the title of the sorted column. The
 * model says which column a section shows and how amounts are titled, RegisterColumns gives
 * alignment and sort key, and the delegate's content rectangle keeps titles in line with the cells
 * below. The sort key and direction are held only for drawing.
 */
#include "register/RegisterHeader.h"

#include "register/RegisterDelegate.h"
#include "register/RegisterModel.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QPainter>

namespace vesmor {

RegisterHeader::RegisterHeader(RegisterModel& model, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , model_(model)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // The built-in indicator stays off because paintSection draws its own mark.
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Reorders no rows: it only moves the mark, so the caller must keep it in step with the real
// order.
void RegisterHeader::setSort(RegisterSort key, bool ascending)
{
    key_ = key;
    ascending_ = ascending;
    viewport()->update();
}

QSize RegisterHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(QFontMetrics(styledFont(font(), TextStyle::headline)).height() + 10);
    return size;
}

void RegisterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The index is checked before the model is asked for its column.
    if (!rect.isValid() || logicalIndex >= model_.columnCount())
        return;
    const Theme theme = ThemeStore::shared().effective();
    const QPalette& colors = palette();
    // Taken from the active group, so titles keep their colour when the window loses focus.
    const QColor text = colors.color(QPalette::Active, QPalette::WindowText);
    const QColor secondary = ThemePaint::secondaryText(theme, colors);
    const RegisterColumn column = model_.column(logicalIndex);

    painter->save();
    // The bar behind the titles, a shade off the page, with a line under it.
    QColor bar = text;
    bar.setAlphaF(0.04f);
    // The opaque ground must come first; painted after the translucent tint, it would cover it.
    painter->fillRect(rect, colors.color(QPalette::Window));
    painter->fillRect(rect, bar);
    QColor rule = text;
    rule.setAlphaF(0.14f);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), rule);

    const QRect content = RegisterDelegate::contentRect(rect, logicalIndex, *this);
    const QString title = RegisterColumns::title(column, model_.amountTitles());
    // This column gets a small centred title and leaves out both the sort mark and the handle.
    if (column == RegisterColumn::icon) {
        QFont dot = font();
        dot.setPointSizeF(6);
        painter->setFont(dot);
        painter->setPen(secondary);
        painter->drawText(content, Qt::AlignCenter, title);
    } else {
        QFont semibold = font();
        semibold.setWeight(QFont::DemiBold);
        painter->setFont(semibold);
        const QFontMetrics metrics(semibold);
        const std::optional<RegisterSort> sorts = RegisterColumns::sortKey(column);
        const bool active = sorts && *sorts == key_;
        // Room for the mark is taken only in the sorted column, so its title is shortened sooner
        // than the others.
        const int chevron = active ? sortMarkWidth : 0;
        const int available = content.width() - chevron;
        const int advance = metrics.horizontalAdvance(title);
        // Cut only a title that does not fit: measured widths are rounded, and a title cut to
        // exactly its own width would lose its end.
        const QString shown
            = advance > available ? metrics.elidedText(title, Qt::ElideRight, available) : title;
        const int titleWidth = std::min(advance, available);
        const Qt::Alignment alignment = RegisterColumns::alignment(column);
        int left = content.left();
        // QRect::right() is the last pixel inside, hence the + 1. With content from 0 to 99, a 40
        // px title and a mark width of 12, left is 99 - 40 - 12 + 1 = 48, and the mark's room is
        // 88 to 99.
        if (alignment & Qt::AlignRight)
            left = content.right() - titleWidth - chevron + 1;
        else if (alignment & Qt::AlignHCenter)
            left = content.left() + (content.width() - titleWidth - chevron) / 2;
        painter->setPen(text);
        painter->drawText(QRect(left, content.top(), titleWidth + 2, content.height()),
            int(Qt::AlignLeft | Qt::AlignVCenter), shown);
        // The mark starts 3 px after the title and is 8 px wide, so sortMarkWidth has to cover at
        // least 11 px.
        if (active) {
            Glyphs::paint(*painter, QRectF(left + titleWidth + 3, content.center().y() - 4, 8, 8),
                ascending_ ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), secondary);
        }
        // The handle that widens the column, on its right edge.
        QColor handle = secondary;
        // Scales the colour's own alpha instead of replacing it, so an already translucent colour
        // gets fainter still: 0.6 becomes 0.21.
        handle.setAlphaF(handle.alphaF() * 0.35f);
        painter->fillRect(
            QRect(rect.right() - RegisterColumns::spacing / 2, rect.top() + 2, 1, rect.height() - 4), handle);
    }
    painter->restore();
}

} // namespace vesmor
