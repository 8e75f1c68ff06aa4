/*
 * Draws the budget table, whose lines are sections, category rows or totals. The kind read from
 * the model decides font, height and layout, and the column decides which helper paints the cell.
 * The helpers change pen, brush and font freely because paint saves and restores the painter
 * around them. Heights from sizeHint and the offsets in the helpers describe the same layout, so
 * they have to be changed together.
 */
#include "budget/BudgetTableDelegate.h"

#include "budget/BudgetPaint.h"
#include "budget/BudgetTableModel.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QApplication>
#include <QPainter>

namespace vesmor {

namespace {

using Kind = BudgetTableModel::Kind;

Kind kindOf(const QModelIndex& index)
{
    return Kind(index.data(BudgetTableModel::kindRole).toInt());
}

// Shared by measuring and painting, so that the height fits the font really drawn. Sections and
// totals are semi-bold.
QFont lineFont(const QStyleOptionViewItem& option, Kind kind)
{
    QFont font = option.font;
    if (kind != Kind::row)
        font.setWeight(QFont::DemiBold);
    return font;
}

// Equals the shift of a section's title past its chevron, so category names start level with the
// titles. shownName and paintCategory both use it.
constexpr int rowIndent = 18;

} // namespace

QSize BudgetTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Kind kind = kindOf(index);
    const int line = QFontMetrics(lineFont(option, kind)).height();
    switch (kind) {
    case Kind::section:
        return QSize(80, line + 12);
    case Kind::total:
        return QSize(80, line + 10);
    case Kind::row:
        break;
    }
    // Notes are read from column 0 whichever cell is asked, so the whole row agrees on a height.
    // With a line of 16, a caption of 13 and two notes that is 16 + 2 * 14 + 8 = 52.
    const int notes = int(index.siblingAtColumn(0).data(BudgetTableModel::notesRole).toStringList().size());
    const int caption = QFontMetrics(styledFont(option.font, TextStyle::caption)).height();
    return QSize(80, line + notes * (caption + 1) + 8);
}

void BudgetTableDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // The style draws just the panel here; the helpers below draw the text in their own layout.
    base.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &base, painter, widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (index.column()) {
    case BudgetTableModel::category:
        paintCategory(*painter, option, index);
        break;
    case BudgetTableModel::budget:
    case BudgetTableModel::spent:
    case BudgetTableModel::remaining:
        paintAmount(*painter, option, index);
        break;
    case BudgetTableModel::used:
        // Usage, status and action stay blank on section and total lines.
        if (kindOf(index) == Kind::row)
            paintUsage(*painter, option, index);
        break;
    case BudgetTableModel::status:
        if (kindOf(index) == Kind::row) {
            const QColor color = BudgetPaint::tone(
                BudgetTone(index.data(BudgetTableModel::toneRole).toInt()), option.palette);
            BudgetPaint::paintGlyphLabel(*painter, QRectF(option.rect).adjusted(4, 0, -4, 0),
                index.data(BudgetTableModel::iconRole).toString(), index.data().toString(), color,
                styledFont(option.font, TextStyle::caption));
        }
        break;
    case BudgetTableModel::action:
        if (kindOf(index) == Kind::row) {
            const QRectF box(QPointF(0, 0), QSizeF(14, 14));
            // Moves the box by the distance between the two centres: in a cell centred on (50, 20)
            // the glyph's corner lands on (43, 13).
            Glyphs::paint(*painter, box.translated(QRectF(option.rect).center() - box.center()),
                QStringLiteral("pencil"), option.palette.color(QPalette::Text));
        }
        break;
    default:
        break;
    }
    painter->restore();
}

// Works out the name as it fits beside its pill. It takes the full cell rectangle and removes
// margins and indent itself: a cell 200 wide leaves 200 - 8 - 18 = 174, and a pill text of 38
// takes 50 plus a gap of 6, so the name gets 118. The floor of 20 keeps the width positive in a
// very narrow column. It measures with the font passed in, which for category rows is the one
// lineFont returns.
QString BudgetTableDelegate::shownName(const QFont& font, const QRect& cell, const QModelIndex& index)
{
    const int area = cell.width() - 8 - rowIndent;
    const QString pill = index.data(BudgetTableModel::pillRole).toString();
    const int pillWidth = QFontMetrics(styledFont(font, TextStyle::caption2)).horizontalAdvance(pill) + 12;
    // Cut in the middle, as the category chooser does: a parent and its subcategory share their
    // start, and only their ends tell them apart.
    return QFontMetrics(font).elidedText(
        index.data().toString(), Qt::ElideMiddle, std::max(20, area - pillWidth - 6));
}

// Sections get a chevron and a title, totals a plain label, and both return early. The rest lays
// out a category row: name, pill, then notes downwards.
void BudgetTableDelegate::paintCategory(
    QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Kind kind = kindOf(index);
    const QFont font = lineFont(option, kind);
    const QFontMetrics metrics(font);
    const QColor ink = option.palette.color(QPalette::Text);
    QRect area = option.rect.adjusted(4, 0, -4, 0);
    painter.setFont(font);
    painter.setPen(ink);
    if (kind == Kind::section) {
        const bool open = option.state & QStyle::State_Open;
        const QRectF chevron(area.left(), area.center().y() - 5, 10, 10);
        Glyphs::paint(
            painter, chevron, open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), ink);
        // Past the 10-pixel chevron and a gap of 8. The title is cut to the width left after this
        // shift.
        area.setLeft(area.left() + 18);
        painter.drawText(area.adjusted(0, 3, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(index.data().toString(), Qt::ElideRight, area.width()));
        return;
    }
    if (kind == Kind::total) {
        painter.drawText(
            area.adjusted(0, 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        return;
    }
    area.setLeft(area.left() + rowIndent);
    area.adjust(0, 4, 0, -4);
    const QString pill = index.data(BudgetTableModel::pillRole).toString();
    const QFont pillFont = styledFont(option.font, TextStyle::caption2);
    const QFontMetrics pillMetrics(pillFont);
    // Has to match the width shownName reserves, 6 pixels of padding at either end. If the two
    // differ, the pill can run past the cell or the name is cut too early.
    const int pillWidth = pillMetrics.horizontalAdvance(pill) + 12;
    const QString name = shownName(option.font, option.rect, index);
    // As wide as the shortened name, not the column, so that the pill follows directly after the
    // text.
    const QRect nameRect(area.left(), area.top(), metrics.horizontalAdvance(name), metrics.height());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);

    const QColor secondary = BudgetPaint::secondaryText(option.palette);
    const QRectF pillRect(nameRect.right() + 6, nameRect.center().y() - pillMetrics.height() / 2.0 - 1,
        pillWidth, pillMetrics.height() + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BudgetPaint::systemSecondary(option.palette, 0.15));
    painter.drawRoundedRect(pillRect, pillRect.height() / 2, pillRect.height() / 2);
    painter.setFont(pillFont);
    // The notes below are drawn with this pen too.
    painter.setPen(secondary);
    painter.drawText(pillRect, Qt::AlignCenter, pill);

    const QFont caption = styledFont(option.font, TextStyle::caption);
    const QFontMetrics captionMetrics(caption);
    painter.setFont(caption);
    // Continues the example in sizeHint: in a row 52 high the name covers 4 to 19, the notes start
    // at 21 and 35, and 4 pixels stay free at the bottom. The step of caption height plus 1 is the
    // one sizeHint counts for a note.
    int top = nameRect.bottom() + 2;
    for (const QString& note : index.data(BudgetTableModel::notesRole).toStringList()) {
        painter.drawText(QRect(area.left(), top, area.width(), captionMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, captionMetrics.elidedText(note, Qt::ElideRight, area.width()));
        top += captionMetrics.height() + 1;
    }
}

void BudgetTableDelegate::paintAmount(
    QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Kind kind = kindOf(index);
    QFont font = lineFont(option, kind);
    QColor color = option.palette.color(QPalette::Text);
    // Only a category row's budget looks like a link. Section and total budgets stay plain, while
    // the negative colour in the remaining column applies to all three kinds.
    const bool link = kind == Kind::row && index.column() == BudgetTableModel::budget;
    if (link) {
        font.setUnderline(true);
        color = BudgetPaint::tone(BudgetTone::accent, option.palette);
    } else if (index.column() == BudgetTableModel::remaining
        && index.data(BudgetTableModel::negativeRole).toBool()) {
        color = BudgetPaint::tone(BudgetTone::negative, option.palette);
    }
    painter.setFont(font);
    painter.setPen(color);
    // The 4 at the top of a category row is the inset paintCategory gives the name, which puts
    // both on one line.
    const QRect area = option.rect.adjusted(4, kind == Kind::row ? 4 : 3, -6, 0);
    const int height = QFontMetrics(font).height();
    // Category lines keep their amounts level with the name, above any notes.
    const QRect line = kind == Kind::row ? QRect(area.left(), area.top(), area.width(), height) : area;
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, index.data().toString());
}

void BudgetTableDelegate::paintUsage(
    QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QColor color
        = BudgetPaint::tone(BudgetTone(index.data(BudgetTableModel::toneRole).toInt()), option.palette);
    const QRect area = option.rect.adjusted(6, 0, -6, 0);
    // Keeps 48 pixels for the figure, which is 40 wide. In a cell 148 wide the area is 136, the
    // bar ends at 88 and the figure starts at 95. The lower bound of 0 stops a narrow column from
    // giving the bar a negative width.
    const QRectF bar(area.left(), area.center().y() - 4, std::max(0, area.width() - 48), 8);
    BudgetPaint::paintBar(
        painter, bar, index.data(BudgetTableModel::fractionRole).toDouble(), color, option.palette);
    painter.setFont(styledFont(option.font, TextStyle::caption));
    painter.setPen(option.palette.color(QPalette::Text));
    // The figure is the item's own text, so it is not held to the full-bar limit that paintBar
    // puts on the fraction.
    painter.drawText(QRect(area.right() - 40, area.top(), 40, area.height()),
        Qt::AlignRight | Qt::AlignVCenter, index.data().toString());
}

} // namespace vesmor
