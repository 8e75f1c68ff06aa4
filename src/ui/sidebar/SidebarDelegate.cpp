/*
 * Paints a sidebar row in layers: one plate at most, then the focus ring, then the contents that
 * its kind calls for. What a row shows is read from the model's roles, and whether a label row is
 * open is asked of the view. Two palettes are at work: the list's own gives the text colour but
 * has a clear highlight, so the highlight and the accent come from the widget around the list. The
 * only thing kept between paints is the drop target, and whoever changes it has to ask for the
 * repaint.
 */
#include "sidebar/SidebarDelegate.h"

#include "core/Money.h"
#include "sidebar/SidebarModel.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QPainter>
#include <QPainterPath>
#include <QTreeView>

namespace vesmor {

namespace {

using RowKind = SidebarModel::RowKind;

const QColor lightGreen = QColor::fromRgbF(0.45f, 0.9f, 0.6f);
const QColor lightRed = QColor::fromRgbF(1.0f, 0.55f, 0.55f);

constexpr int sideInset = 6;
constexpr int textInset = 8;

// Scales the colour's own opacity instead of replacing it: a colour at 0.5 scaled by 0.5 ends at
// 0.25.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

} // namespace

SidebarDelegate::SidebarDelegate(QTreeView* view)
    : QStyledItemDelegate(view)
    , view_(view)
{
}

// The list turns on uniform row heights, which holds only while this height is the same for every
// row.
QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), rowHeight);
}

void SidebarDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Theme theme = ThemeStore::shared().effective();
    const QPalette& palette = option.palette;
    const bool sidebarColored = theme.sidebarColor.has_value();
    const RowKind kind = RowKind(index.data(SidebarModel::RowKindRole).toInt());
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Label and section rows are not selectable, so they get no wash under the mouse.
    const bool hovered
        = option.state.testFlag(QStyle::State_MouseOver) && index.flags().testFlag(Qt::ItemIsSelectable);
    // The list's own highlight is clear; the accent comes from the column around it.
    const QPalette& outer = view_->parentWidget() ? view_->parentWidget()->palette() : palette;
    const QColor accent = ThemePaint::accent(theme, outer);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    // Rows other than accounts answer with the id of a default Account, so this is compared with
    // the drop target only once the kind is known to be account.
    const qint64 accountID = index.data(SidebarModel::AccountIDRole).toLongLong();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    // For a row 200 wide and 28 high at the origin the plate runs from 4 to 194 across and from 1
    // to 27 down, which leaves a gap of two pixels between the plates of neighbouring rows.
    const QRectF plate = QRectF(row).adjusted(sideInset - 2, 1, -sideInset, -1);
    // The order decides which plate is drawn: selection goes before the drop target, and the drop
    // target before hover.
    if (selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(
            sidebarColored ? withAlpha(Qt::white, 0.22) : outer.color(QPalette::Active, QPalette::Highlight));
        painter->drawRoundedRect(plate, 6, 6);
    } else if (kind == RowKind::account && dropTarget_ == accountID) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(accent, 0.35));
        painter->drawRoundedRect(plate, 6, 6);
    } else if (hovered) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(text, 0.07));
        painter->drawRoundedRect(plate, 6, 6);
    }

    // On a coloured sidebar the selection plate is only a thin white wash, so the normal text
    // colour stays; on the opaque highlight the palette's matching text colour is needed.
    const QColor ink
        = selected && !sidebarColored ? outer.color(QPalette::Active, QPalette::HighlightedText) : text;
    if (option.state.testFlag(QStyle::State_HasFocus)
        && option.state.testFlag(QStyle::State_KeyboardFocusChange)) {
        // On the selection plate the ring takes the plate's text colour, beside it the accent.
        if (selected) {
            painter->setPen(QPen(ink, 1.5));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(plate.adjusted(2, 2, -2, -2), 4, 4);
        } else {
            ThemePaint::drawFocusRing(*painter, plate, outer);
        }
    }
    const QString title = index.data(Qt::DisplayRole).toString();
    const QVariant centsData = index.data(SidebarModel::CentsRole);
    // An invalid value means a total too large to hold. It stays empty up to Money::formatTotal(),
    // so that it is not formatted as zero; the zero in cents below only picks the colour.
    const std::optional<qint64> total
        = centsData.isValid() ? std::optional(centsData.toLongLong()) : std::nullopt;
    const qint64 cents = total.value_or(0);
    // On the highlight plate the sign is not coloured, since a red chosen for the sidebar's
    // background need not be readable there. Zero counts as not negative.
    const auto amountColor = [&](qint64 value) {
        if (selected && !sidebarColored)
            return ink;
        if (value < 0)
            return ThemePaint::readableText(sidebarColored ? lightRed : ThemePaint::negative(theme), palette);
        return text;
    };

    // With insets of 6 and 8 this takes 10 pixels off the left and 12 off the right: a row 200
    // wide at x 0 leaves contents 178 wide, starting at x 10.
    QRect content = row.adjusted(sideInset + textInset - 4, 0, -(sideInset + textInset - 2), 0);
    QFont font = option.font;
    switch (kind) {
    case RowKind::section: {
        const QFont header = styledFont(font, TextStyle::caption);
        QFont bold = header;
        bold.setWeight(QFont::DemiBold);
        painter->setFont(bold);
        painter->setPen(ThemePaint::readableSecondary(ThemePaint::secondaryText(theme, palette), palette));
        painter->drawText(content.adjusted(2, 0, 0, -3), Qt::AlignLeft | Qt::AlignBottom, title);
        break;
    }
    case RowKind::page: {
        const QColor glyphColor = selected ? ink : (sidebarColored ? withAlpha(text, 0.9) : accent);
        const QRectF glyph(content.left(), content.center().y() - 8.5, 17, 17);
        Glyphs::paint(*painter, glyph, index.data(SidebarModel::GlyphRole).toString(), glyphColor);
        QRect label = content.adjusted(26, 0, 0, 0);
        const int badge = index.data(SidebarModel::BadgeRole).toInt();
        // A count of zero draws no capsule and leaves the label its full width.
        if (badge > 0) {
            const QFont small = styledFont(font, TextStyle::caption);
            const QString number = QString::number(badge);
            const QFontMetrics metrics(small);
            // The capsule grows with the number but stays at least 20 wide: a number 6 pixels wide
            // needs 18 and gets 20, one of 15 pixels gets 27.
            const int width = qMax(20, metrics.horizontalAdvance(number) + 12);
            const QRectF capsule(content.right() - width, content.center().y() - 9, width, 18);
            painter->setPen(Qt::NoPen);
            painter->setBrush(withAlpha(ink, 0.16));
            painter->drawRoundedRect(capsule, 9, 9);
            painter->setFont(small);
            painter->setPen(ink);
            painter->drawText(capsule, Qt::AlignCenter, number);
            label.setRight(int(capsule.left()) - 6);
        }
        painter->setFont(font);
        painter->setPen(ink);
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(font).elidedText(title, Qt::ElideRight, label.width()));
        break;
    }
    case RowKind::group:
    case RowKind::kind: {
        // The list draws no branches of its own, so this arrow is the only sign of whether the row
        // is open.
        const bool open = view_->isExpanded(index);
        const QRectF arrow(content.left() - 2, content.center().y() - 5, 10, 10);
        Glyphs::paint(*painter, arrow,
            open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), withAlpha(text, 0.6));
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        const QFontMetrics metrics(font);
        const QString amount = Money::formatTotal(total);
        const int amountWidth = metrics.horizontalAdvance(amount);
        // The amount is measured first and keeps its full width; a long title is shortened to what
        // is left, less a gap of 8.
        QRect label = content.adjusted(14, 0, -(amountWidth + 8), 0);
        painter->setPen(ink);
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(title, Qt::ElideRight, label.width()));
        painter->setPen(amountColor(cents));
        painter->drawText(content, Qt::AlignRight | Qt::AlignVCenter, amount);
        break;
    }
    case RowKind::account: {
        int left = content.left() + 4;
        // The dot takes 8 pixels and the gap after it 6, hence the step of 14. A balance of zero
        // gets the green dot.
        if (sidebarColored) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(cents < 0 ? lightRed : lightGreen);
            painter->drawEllipse(QPointF(left + 4, content.center().y() + 0.5), 4, 4);
            left += 14;
        }
        painter->setFont(font);
        const QFontMetrics metrics(font);
        const QString amount = Money::format(cents);
        const int amountWidth = metrics.horizontalAdvance(amount);
        const QRect label(left, content.top(), content.right() - amountWidth - 8 - left, content.height());
        painter->setPen(ink);
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(title, Qt::ElideRight, label.width()));
        painter->setPen(amountColor(cents));
        painter->drawText(content, Qt::AlignRight | Qt::AlignVCenter, amount);
        break;
    }
    }
    painter->restore();
}

} // namespace vesmor
