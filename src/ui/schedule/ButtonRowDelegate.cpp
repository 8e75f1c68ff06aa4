/*
 * Paints list rows that carry buttons and reports clicks on them through buttonClicked, without
 * creating a widget for each button. buttonRects is the one source of geometry: painting, hit
 * testing and tooltips all ask it, so what is drawn and what reacts cannot drift apart. A press
 * caught in the event filter is kept in pressedIndex_ and pressedButton_, which make paintButtons
 * draw the button pressed until the release clears them and decides whether it was a click.
 */
#include "schedule/ButtonRowDelegate.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

namespace vesmor {

namespace {

constexpr int kButtonSpacing = 6;
constexpr int kGlyphButtonSize = 22;
constexpr int kButtonTextPadding = 10;

} // namespace

// An item view gets its mouse events on its viewport, so the filter is installed there and not on
// the view.
ButtonRowDelegate::ButtonRowDelegate(QAbstractItemView* view, const QAbstractItemModel& rows)
    : QStyledItemDelegate(view)
    , view_(view)
    , viewport_(view->viewport())
    , rows_(rows)
{
    view->viewport()->installEventFilter(this);
}

// Draws from back to front: what lies under the row, the focus outline, the content, the buttons
// and last the divider. An index that holdsRow refuses leaves its area unpainted.
void ButtonRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!holdsRow(index))
        return;
    painter->save();
    paintUnder(painter, option, index);
    if (option.state.testFlag(QStyle::State_HasFocus) && view_->hasFocus()) {
        painter->setPen(QPen(ThemePaint::accent(ThemeStore::shared().effective(), option.palette), 1));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -2));
    }
    paintContent(painter, option, index);
    paintButtons(painter, option, index);
    // The last row gets no divider.
    if (index.row() + 1 < rows_.rowCount()) {
        QColor divider = option.palette.color(QPalette::PlaceholderText);
        divider.setAlphaF(0.3f);
        painter->setPen(divider);
        painter->drawLine(
            option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    }
    painter->restore();
}

// Compact buttons: the style's height, but only as wide as the title needs, since a row's
// buttons share a narrow column.
QSize ButtonRowDelegate::buttonSize(const Button& button) const
{
    if (button.text.isEmpty())
        return {kGlyphButtonSize, kGlyphButtonSize};
    QStyleOptionButton option;
    option.initFrom(view_);
    option.text = button.text;
    // TextShowMnemonic leaves the ampersand of a shortcut out of the measured width. A title 40
    // wide gives a button 60 wide, with 10 of padding on each side.
    const QSize text = view_->fontMetrics().size(Qt::TextShowMnemonic, button.text);
    const int height = view_->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, view_).height();
    return {text.width() + 2 * kButtonTextPadding, height};
}

// Places the buttons from the right edge leftwards, each centred vertically in the area, and
// returns them in the order of buttons(), so that both lists share their indexes.
QList<QRect> ButtonRowDelegate::buttonRects(const QRect& row, const QModelIndex& index) const
{
    const QList<Button> all = buttons(index);
    const QRect area = buttonArea(row, index);
    QList<QRect> rects(all.size());
    // QRect::right() is the last pixel inside, so one is added to get the edge. With an edge at
    // 300 and buttons 60 and 22 wide, the last starts at 278, the next edge is 300 - 22 - 6 = 272,
    // and the first starts at 212.
    int right = area.right() + 1;
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        const QSize size = buttonSize(all.at(i));
        const int top = area.top() + (area.height() - size.height()) / 2;
        rects[i] = QRect(right - size.width(), top, size.width(), size.height());
        right -= size.width() + kButtonSpacing;
    }
    return rects;
}

// The room the buttons take, with the same gaps as buttonRects: three buttons have two gaps, 12 in
// all. The lower bound of 0 keeps a row without buttons from coming out at -6.
int ButtonRowDelegate::buttonsWidth(const QModelIndex& index) const
{
    const QList<Button> all = buttons(index);
    int width = 0;
    for (const Button& button : all)
        width += buttonSize(button).width();
    return width + int(std::max<qsizetype>(0, all.size() - 1)) * kButtonSpacing;
}

// Returns the index of the enabled button under the point, or -1. A disabled button is never hit,
// so a press on it goes on to the view like a press on the row.
int ButtonRowDelegate::buttonAt(const QRect& row, const QModelIndex& index, const QPoint& point) const
{
    const QList<Button> all = buttons(index);
    const QList<QRect> rects = buttonRects(row, index);
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (all.at(i).enabled && rects.at(i).contains(point))
            return int(i);
    }
    return -1;
}

void ButtonRowDelegate::paintButtons(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QList<Button> all = buttons(index);
    const QList<QRect> rects = buttonRects(option.rect, index);
    QStyle* style = view_->style();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Button& button = all.at(i);
        // Both must match: the button number alone would sink the same button in every row.
        const bool pressed = pressedIndex_ == index && pressedButton_ == i;
        if (button.text.isEmpty()) {
            const QPalette::ColorGroup group = button.enabled ? QPalette::Active : QPalette::Disabled;
            QColor color = option.palette.color(group, QPalette::Text);
            // A glyph has no frame to sink, so a press shows as half transparency.
            if (pressed)
                color.setAlphaF(0.5);
            Glyphs::paint(*painter, QRectF(rects.at(i)).adjusted(3, 3, -3, -3), button.glyph, color);
            continue;
        }
        QStyleOptionButton face;
        face.initFrom(view_);
        face.rect = rects.at(i);
        face.text = button.text;
        face.palette = option.palette;
        // initFrom copies the view's own state, such as focus and hover, which would otherwise
        // show on every button; the state is built up again from this button alone.
        face.state = QStyle::State_None;
        if (button.enabled)
            face.state |= QStyle::State_Enabled;
        else
            face.palette.setCurrentColorGroup(QPalette::Disabled);
        face.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &face, painter, view_);
    }
}

// The viewport's mouse events are read before the view sees them: a press on a button must not
// move the selection, and a second press on it must not open the row as a double click would.
bool ButtonRowDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // A delegate also serves as event filter for the view's editors, and the base class handles
    // those.
    if (watched != viewport_)
        return QStyledItemDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = mouse->position().toPoint();
        const QModelIndex index = view_->indexAt(point);
        // Leaving the switch passes the event on, so other mouse buttons and presses beside the
        // buttons still reach the view.
        if (mouse->button() != Qt::LeftButton || !index.isValid())
            break;
        const QRect row = view_->visualRect(index);
        const int button = buttonAt(row, index, point);
        if (button < 0)
            break;
        pressedIndex_ = index;
        pressedButton_ = button;
        view_->viewport()->update(row);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Either no press began on a button, or its row was removed before the release. The button
        // number is reset in the second case too, or MouseMove would go on swallowing moves.
        if (pressedButton_ < 0 || !pressedIndex_.isValid()) {
            pressedButton_ = -1;
            break;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = pressedIndex_;
        const int pressed = pressedButton_;
        const QRect row = view_->visualRect(index);
        // Cleared before the signal goes out, since a slot may change the rows or start another
        // press; the local copies carry what is still needed.
        pressedIndex_ = QPersistentModelIndex();
        pressedButton_ = -1;
        view_->viewport()->update(row);
        // It counts as a click only when the release is over the same button and that button is
        // still enabled, so dragging off it cancels. The signal carries the button's key and its
        // rectangle in viewport coordinates.
        if (buttonAt(row, index, mouse->position().toPoint()) == pressed)
            Q_EMIT buttonClicked(index, buttons(index).at(pressed).key, buttonRects(row, index).at(pressed));
        return true;
    }
    case QEvent::MouseMove:
        // A drag that started on a button belongs to the button, not to a rubber band.
        return pressedButton_ >= 0;
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool ButtonRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip) {
        const QList<Button> all = buttons(index);
        const QList<QRect> rects = buttonRects(option.rect, index);
        for (qsizetype i = 0; i < rects.size(); ++i) {
            // Unlike buttonAt, this does not ask whether the button is enabled, so a disabled
            // button still shows its tooltip. Without a match the base class handles the event.
            if (rects.at(i).contains(event->pos()) && !all.at(i).tooltip.isEmpty()) {
                QToolTip::showText(event->globalPos(), all.at(i).tooltip, view, rects.at(i));
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace vesmor
