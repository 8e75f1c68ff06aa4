/*
 * Paints the cells of a register's table and answers the tooltips over them. The model tells what
 * kind a row is, and that picks the path: the row being edited is left unpainted, a split line
 * gets a light tint and simple texts, and a transaction is drawn according to its column. Colours
 * are read from the effective theme at each paint and adjusted by moneyInk() so that they read on
 * the row's ground. Painting and tooltips measure a cell with the same contentRect(), so they
 * agree on what fits. The delegate keeps no state beyond its reference to the model.
 */
#include "register/RegisterDelegate.h"

#include "core/Money.h"
#include "register/RegisterModel.h"
#include "themes/CategoryPill.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "widgets/AmountCell.h"
#include "widgets/Figures.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace vesmor {

namespace {

using Column = RegisterColumn;

QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// The colours of one paint, read from the effective theme once per cell.
struct Ink {
    Theme theme;
    QColor text;
    QColor secondary;
    QColor positive;
    // Held at full strength; paint() fades it for the ground of a row and uses it as it is for the
    // bar at the left edge.
    QColor selection;
};

Ink inkFor(const QStyleOptionViewItem& option)
{
    Ink ink;
    ink.theme = ThemeStore::shared().effective();
    // The active group is named outright, so the text keeps its colour when the window loses
    // focus. For transactions, paint() later replaces this and the secondary colour with versions
    // fitted to the ground.
    ink.text = option.palette.color(QPalette::Active, QPalette::Text);
    ink.secondary = ThemePaint::secondaryText(ink.theme, option.palette);
    ink.positive = ThemePaint::positive(ink.theme);
    ink.selection = ThemePaint::selection(ink.theme);
    return ink;
}

void drawText(
    QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text, const QColor& color)
{
    if (text.isEmpty())
        return;
    painter.setPen(color);
    // The measure comes from the painter's current font, so a caller has to set the font before
    // calling; otherwise the text is cut at the wrong place.
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

// An amount whole, or in its short form where the column is too narrow for the figure.
void drawAmount(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text,
    qint64 cents, const QColor& color)
{
    if (text.isEmpty())
        return;
    // The short form depends on the painter's font too. If even that is wider than the cell,
    // drawText() still elides it.
    drawText(painter, rect, alignment, fittedAmount(text, cents, painter.fontMetrics(), rect.width()), color);
}

// The branch picture and "Split", which stand for a split row's category and tags.
void drawSplitMark(QPainter& painter, const QRect& rect, const QColor& color)
{
    const int side = 12;
    Glyphs::paint(painter, QRectF(rect.left(), rect.center().y() - side / 2.0, side, side),
        QStringLiteral("arrow.triangle.branch"), color);
    // The word starts 16 pixels in: 12 for the picture and 4 for the gap.
    drawText(painter, rect.adjusted(side + 4, 0, 0, 0), Qt::AlignLeft, QStringLiteral("Split"), color);
}

void drawTagCapsule(QPainter& painter, const QRect& rect, const QString& tag, const QColor& accent,
    const QColor& color, const QFont& font)
{
    // The caption font, pen and brush set here must not leak into what the caller paints next,
    // hence the save and restore.
    painter.save();
    const QFont caption = styledFont(font, TextStyle::caption);
    painter.setFont(caption);
    const QFontMetrics metrics(caption);
    // The capsule is the text plus 8 pixels at either end, but no wider than the cell. A tag 40
    // wide makes a capsule of 56; in a cell of 50 it gets 50, and the tag is elided to 34.
    const int width = std::min(metrics.horizontalAdvance(tag) + 16, rect.width());
    const int height = metrics.height() + 2;
    const QRectF capsule(rect.left(), rect.center().y() - height / 2.0 + 0.5, width, height);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(faded(accent, 0.15));
    painter.drawRoundedRect(capsule, height / 2.0, height / 2.0);
    drawText(painter, capsule.toRect().adjusted(8, 0, -8, 0), Qt::AlignLeft, tag, color);
    painter.restore();
}

QString statusGlyph(const QString& cleared, bool checkbox)
{
    // While reconciling there are just two pictures: "*" is a ticked box and any other mark an
    // empty one.
    if (checkbox)
        return cleared == QStringLiteral("*") ? QStringLiteral("checkmark.square.fill")
                                              : QStringLiteral("square");
    if (cleared == QStringLiteral("X"))
        return QStringLiteral("arrow.right.circle.fill");
    if (cleared == QStringLiteral("*"))
        return QStringLiteral("checkmark.circle.fill");
    // An empty name tells paint() to draw nothing; an occurrence shows its clock in the icon
    // column instead.
    if (cleared == QStringLiteral("S"))
        return QString();
    return QStringLiteral("circle");
}

QColor statusColor(const QString& cleared, bool checkbox, const Ink& ink)
{
    if (checkbox)
        return cleared == QStringLiteral("*") ? ink.positive : ink.secondary;
    if (cleared == QStringLiteral("X"))
        return ThemePaint::info(ink.theme);
    if (cleared == QStringLiteral("*"))
        return ink.positive;
    // Rows that are not cleared get a faint circle, so that the marked ones stand out.
    return faded(ink.secondary, 0.4);
}

QString statusHelp(const QString& cleared, bool checkbox)
{
    if (checkbox) {
        return cleared == QStringLiteral("*") ? QStringLiteral("On the statement. Click to untick.")
                                              : QStringLiteral("Click when this appears on your statement.");
    }
    if (cleared == QStringLiteral("X"))
        return QStringLiteral("Reconciled");
    if (cleared == QStringLiteral("*"))
        return QStringLiteral("Cleared, not yet reconciled");
    // With no text, helpEvent() shows no tooltip for the cell.
    return QString();
}

} // namespace

RegisterDelegate::RegisterDelegate(RegisterModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model)
{
}

RegisterDelegate::MoneyInk RegisterDelegate::moneyInk(
    const Theme& theme, const QPalette& palette, RowGround ground)
{
    // Works out the opaque colour the eye sees behind the text first, then adjusts each text
    // colour against it. Contrast cannot be judged against the translucent tint that paint() lays
    // over the list.
    MoneyInk ink;
    const QColor list = palette.color(QPalette::Active, QPalette::Base);
    switch (ground) {
    case RowGround::plain:
        ink.ground = list;
        break;
    case RowGround::selected:
        // This strength and the 0.12 for split lines must match the fills in paint(); otherwise
        // the colours are fitted to a ground that is not on screen.
        ink.ground = ThemePalettes::mix(list, ThemePaint::selection(theme), theme.selectionStrength);
        break;
    case RowGround::splitLine:
        ink.ground = ThemePalettes::mix(list, ThemePaint::selection(theme), 0.12);
        break;
    }
    // Theme colours are picked for fills and charts; as text on this ground they must read.
    ink.text = ThemePaint::readable(palette.color(QPalette::Active, QPalette::Text), ink.ground);
    ink.deposit = ThemePaint::readable(ThemePaint::positive(theme), ink.ground);
    // Secondary text has a contrast target of its own, separate from the one the other colours use
    // by default.
    ink.secondary = ThemePaint::readable(
        ThemePaint::secondaryText(theme, palette), ink.ground, ThemePaint::secondaryTextContrast);
    ink.balance = ink.secondary;
    ink.negativeBalance = ThemePaint::readable(ThemePaint::negative(theme), ink.ground);
    return ink;
}

int RegisterDelegate::rowHeight(const QFont& font)
{
    // Room for a pill or a tag capsule as well as a line of text.
    return QFontMetrics(font).height() + 12;
}

QRect RegisterDelegate::contentRect(const QRect& section, int column, const QHeaderView& header)
{
    QRect content = section;
    if (column == 0)
        content.setLeft(section.left() + RegisterColumns::inset);
    // The last visible column is the one that needs the wider margin at the table's edge, so
    // hidden columns at the end are passed over. The loop stops at 0 even if all are hidden.
    int last = header.count() - 1;
    while (last > 0 && header.isSectionHidden(last))
        --last;
    // For a section from 0 to 99, an inner column's content ends at 91 and the last column's at
    // 89; in column 0 it starts at 10.
    if (column < last)
        content.setRight(section.right() - RegisterColumns::spacing);
    else
        content.setRight(section.right() - RegisterColumns::inset);
    return content;
}

QSize RegisterDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), rowHeight(option.font));
}

void RegisterDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const RegisterModel::Kind kind = model_.kind(row);
    // Left before save() is called, so there is no painter state to restore.
    if (kind == RegisterModel::Kind::editor)
        return;
    Ink ink = inkFor(option);
    const Column column = model_.column(index.column());
    const QRect cell = option.rect;
    const auto* table = qobject_cast<const QTableView*>(option.widget);
    const QRect content = table ? contentRect(cell, index.column(), *table->horizontalHeader()) : cell;
    // Each way out after this has to restore the painter; the split line branch, which returns
    // early, does so itself.
    painter->save();
    painter->setFont(option.font);

    if (kind == RegisterModel::Kind::splitLine) {
        const MoneyInk money = moneyInk(ink.theme, option.palette, RowGround::splitLine);
        ink.secondary = money.secondary;
        // The whole cell is filled, not just its content, so the tint runs unbroken across the
        // gaps between columns.
        painter->fillRect(cell, faded(ink.selection, 0.12));
        const QString value = index.data(Qt::DisplayRole).toString();
        const Qt::Alignment alignment = RegisterColumns::alignment(column);
        if (column == Column::tags) {
            painter->setFont(styledFont(option.font, TextStyle::caption));
            drawText(*painter, content, alignment, value, ink.text);
        } else if (column == Column::payment || column == Column::deposit || column == Column::memo) {
            // The figures font has to be set before drawText(), which measures with it.
            if (column != Column::memo)
                painter->setFont(Figures::font(option.font));
            drawText(*painter, content, alignment, value, ink.secondary);
        } else {
            drawText(*painter, content, alignment, value, ink.text);
        }
        painter->restore();
        return;
    }

    const Txn txn = model_.txn(row);
    // Selection is asked of the model by transaction id, not taken from the option's state.
    const bool selected = model_.isSelected(txn.id);
    const MoneyInk money
        = moneyInk(ink.theme, option.palette, selected ? RowGround::selected : RowGround::plain);
    ink.secondary = money.secondary;
    ink.text = money.text;
    if (selected) {
        painter->fillRect(cell, faded(ink.selection, ink.theme.selectionStrength));
        // Drawn in the first column only. The bar is 4 pixels wide and that column's content
        // starts 10 pixels in, so it does not touch the icon.
        if (index.column() == 0)
            painter->fillRect(QRect(cell.left(), cell.top(), 4, cell.height()), ink.selection);
    }
    // Occurrences are told by their mark, and most of their texts take the secondary colour to set
    // them apart from entered transactions.
    const bool occurrence = txn.cleared == QStringLiteral("S");
    const QColor text = occurrence ? ink.secondary : ink.text;
    const Qt::Alignment alignment = RegisterColumns::alignment(column);

    switch (column) {
    case Column::icon: {
        // A lone paperclip is centred. For an occurrence the clock comes first and pushes the
        // paperclip right: with content starting at 10, the clock spans 12 to 24 and the paperclip
        // starts at 27.
        int left = content.left() + (content.width() - 18) / 2;
        const bool attached = model_.hasAttachment(txn);
        if (occurrence) {
            left = content.left() + 2;
            Glyphs::paint(*painter, QRectF(left, content.center().y() - 6, 12, 12), QStringLiteral("clock"),
                ink.secondary);
            left += 15;
        }
        if (attached) {
            Glyphs::paint(*painter, QRectF(left, content.center().y() - 9, 18, 18),
                QStringLiteral("paperclip"), ink.secondary);
        }
        break;
    }
    case Column::category:
        // The split test comes first, as a split row has several categories and no single one to
        // show in a pill.
        if (txn.splitCount > 0) {
            drawSplitMark(*painter, content, text);
        } else if (ink.theme.categoryPills && !txn.categoryDisplay().isEmpty()) {
            // The pill shows the display text but is looked up by category name; transfers all go
            // under "Transfer", whichever account they name.
            CategoryPill::paint(*painter, content, txn.categoryDisplay(),
                txn.transferAccount.isEmpty() ? txn.category : QStringLiteral("Transfer"), text);
        } else {
            drawText(*painter, content, alignment, txn.categoryDisplay(), text);
        }
        break;
    case Column::tags:
        if (txn.splitCount > 0)
            drawSplitMark(*painter, content, text);
        else if (!txn.tag.isEmpty())
            drawTagCapsule(
                *painter, content, txn.tag, ThemePaint::accent(ink.theme, option.palette), text, option.font);
        break;
    case Column::clr: {
        // Only stored rows can be ticked, so occurrences get no box even while reconciling.
        // helpEvent() uses the same test and must keep doing so, or the tip would contradict the
        // picture.
        const bool checkbox = model_.reconciling() && txn.id >= 1;
        const QString glyph = statusGlyph(txn.cleared, checkbox);
        if (!glyph.isEmpty()) {
            const int side = checkbox ? 16 : 13;
            Glyphs::paint(*painter,
                QRectF(content.center().x() - side / 2.0 + 0.5, content.center().y() - side / 2.0 + 0.5, side,
                    side),
                glyph, statusColor(txn.cleared, checkbox, ink));
        }
        break;
    }
    case Column::deposit:
        painter->setFont(Figures::font(option.font));
        // The sign is not tested here. Whether a row has a figure in this column is up to the
        // model's display text, and an empty one draws nothing.
        drawAmount(*painter, content, alignment, index.data(Qt::DisplayRole).toString(), txn.amountCents,
            money.deposit);
        break;
    case Column::balance: {
        // A row may have no balance. The 0 then only stands in as the argument for the short form,
        // and the colour stays the ordinary one.
        const std::optional<qint64> balance = model_.balance(txn.id);
        painter->setFont(Figures::font(option.font));
        drawAmount(*painter, content, alignment, index.data(Qt::DisplayRole).toString(), balance.value_or(0),
            balance && *balance < 0 ? money.negativeBalance : money.balance);
        break;
    }
    case Column::memo:
        drawText(*painter, content, alignment, index.data(Qt::DisplayRole).toString(), ink.secondary);
        break;
    case Column::payment:
        painter->setFont(Figures::font(option.font));
        // Payments are negative amounts, so the sign is turned for the short form: -1250 cents is
        // passed as 1250.
        drawAmount(
            *painter, content, alignment, index.data(Qt::DisplayRole).toString(), -txn.amountCents, text);
        break;
    default:
        if (column == Column::date)
            painter->setFont(Figures::font(option.font));
        drawText(*painter, content, alignment, index.data(Qt::DisplayRole).toString(), text);
        break;
    }

    // The faint divider under every row, and the line under the last row on one side of today.
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), faded(ink.text, 0.06));
    // Three pixels high and painted after the divider, which it covers. Each cell draws its own
    // full width, so the pieces join into one line across the table.
    if (model_.isFutureBreak(txn.id))
        painter->fillRect(
            QRect(cell.left(), cell.bottom() - 2, cell.width(), 3), ThemePaint::info(ink.theme));
    painter->restore();
}

bool RegisterDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Other events, and rows that are split lines or being edited, go to the base class; the code
    // below needs a transaction to read.
    if (!event || event->type() != QEvent::ToolTip || !index.isValid()
        || model_.kind(index.row()) != RegisterModel::Kind::transaction)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const Txn txn = model_.txn(index.row());
    QString help;
    switch (model_.column(index.column())) {
    case Column::icon:
        if (txn.cleared == QStringLiteral("S")) {
            // An occurrence can show both a clock and a paperclip, so its tip may have two lines.
            help = QStringLiteral("Scheduled");
            if (model_.hasAttachment(txn))
                help += QStringLiteral("\nHas an attachment, passed on to each transaction");
        } else if (model_.hasAttachment(txn)) {
            help = QStringLiteral("Has an attachment");
        }
        break;
    case Column::clr:
        help = statusHelp(txn.cleared, model_.reconciling() && txn.id >= 1);
        break;
    case Column::payment:
    case Column::deposit:
    case Column::balance: {
        // A figure the cell shows in its short form tells its whole value here.
        const QString full = index.data(Qt::DisplayRole).toString();
        const auto* table = qobject_cast<const QTableView*>(view);
        // Room and font are the ones paint() uses, so the full figure is offered just when it does
        // not fit. With a room of 60, a figure 72 wide gets a tip and one 55 wide does not.
        const QRect content = table ? contentRect(option.rect, index.column(), *table->horizontalHeader()) : option.rect;
        if (QFontMetrics(Figures::font(option.font)).horizontalAdvance(full) > content.width())
            help = full;
        break;
    }
    default:
        break;
    }
    // Hiding clears a tip left over from a neighbouring cell. Returning true marks the event as
    // handled, so the default tooltip is not tried.
    if (help.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), help, view);
    return true;
}

} // namespace vesmor
