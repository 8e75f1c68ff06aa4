/*
 * Lays out up to two items: side by side while both preferred widths and the gap fit, otherwise
 * the trailing one below the leading one. arrange measures for heightForWidth and places for
 * setGeometry, so the two agree on when the row wraps. The layout owns the items in its two slots
 * until takeAt hands one out.
 */
#include "widgets/WrapRow.h"

#include <QWidget>

#include <algorithm>

namespace vesmor {

namespace {

int heightAt(const QLayoutItem* item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

// An item that cannot fill its slot stands at the slot's left edge rather than in its middle,
// where a row wrapped inside another would otherwise put a picker of fixed width.
void placeAtLeft(QLayoutItem* item, const QRect& slot)
{
    item->setGeometry(
        QRect(slot.topLeft(), QSize(std::min(slot.width(), item->maximumSize().width()), slot.height())));
}

} // namespace

WrapRow::WrapRow(int spacing, QWidget* parent)
    : QLayout(parent)
    , gap_(spacing)
{
    // arrange and the size methods add no margins, so these have to stay zero.
    setContentsMargins(0, 0, 0, 0);
}

void WrapRow::setGap(int gap)
{
    gap_ = gap;
    invalidate();
}

WrapRow::~WrapRow()
{
    delete leading_;
    delete trailing_;
}

void WrapRow::put(QLayoutItem*& slot, QLayoutItem* item)
{
    // Deletes only the layout item it replaces; a QWidgetItem does not own its widget, which stays
    // with its parent.
    delete slot;
    slot = item;
    invalidate();
}

void WrapRow::setLeading(QWidget* widget)
{
    addChildWidget(widget);
    put(leading_, new QWidgetItem(widget));
}

void WrapRow::setTrailing(QWidget* widget)
{
    addChildWidget(widget);
    put(trailing_, new QWidgetItem(widget));
}

void WrapRow::addItem(QLayoutItem* item)
{
    // The first item becomes the leading one. With both slots filled, a further item replaces the
    // trailing one.
    put(leading_ ? trailing_ : leading_, item);
}

int WrapRow::count() const
{
    return (leading_ ? 1 : 0) + (trailing_ ? 1 : 0);
}

QLayoutItem* WrapRow::itemAt(int index) const
{
    // Qt walks a layout from index 0 until it gets null, so a trailing item on its own has to
    // answer to index 0.
    if (index == 0)
        return leading_ ? leading_ : trailing_;
    return index == 1 && leading_ ? trailing_ : nullptr;
}

QLayoutItem* WrapRow::takeAt(int index)
{
    QLayoutItem* item = itemAt(index);
    if (item == leading_)
        leading_ = nullptr;
    else if (item == trailing_)
        trailing_ = nullptr;
    invalidate();
    return item;
}

bool WrapRow::wrapsAt(int width) const
{
    if (!leading_ || !trailing_)
        return false;
    // An exact fit stays on one line: 100 and 92 with a gap of 8 fit in 200 and wrap at 199.
    return leading_->sizeHint().width() + gap_ + trailing_->sizeHint().width() > width;
}

QSize WrapRow::sizeHint() const
{
    int width = 0;
    for (const QLayoutItem* item : {leading_, trailing_}) {
        if (item)
            width += item->sizeHint().width() + (width > 0 ? gap_ : 0);
    }
    return {width, heightForWidth(width)};
}

QSize WrapRow::minimumSize() const
{
    // Stacked, the row needs only its wider item's minimum.
    QSize least;
    for (const QLayoutItem* item : {leading_, trailing_}) {
        if (item)
            least = least.expandedTo(item->minimumSize());
    }
    // The height is that of the taller minimum, not of the stack; the stacked height comes from
    // heightForWidth.
    return least;
}

int WrapRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void WrapRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapRow::arrange(const QRect& rect, bool place) const
{
    if (!leading_ || !trailing_) {
        QLayoutItem* only = leading_ ? leading_ : trailing_;
        if (only && place)
            only->setGeometry(rect);
        return only ? heightAt(only, rect.width()) : 0;
    }
    const int width = rect.width();
    if (wrapsAt(width)) {
        const int top = heightAt(leading_, width);
        const int trailingWidth = std::min(width, trailing_->sizeHint().width());
        const int below = heightAt(trailing_, trailingWidth);
        if (place) {
            placeAtLeft(leading_, QRect(rect.left(), rect.top(), width, top));
            placeAtLeft(trailing_, QRect(rect.left(), rect.top() + top + gap_, trailingWidth, below));
        }
        return top + gap_ + below;
    }
    const int trailingWidth = trailing_->sizeHint().width();
    // The leading item gets all that is left, at least its preferred width since the row did not
    // wrap: 300 less a gap of 8 and a trailing 92 leaves 200.
    const int leadingWidth = width - gap_ - trailingWidth;
    const int height = std::max(heightAt(leading_, leadingWidth), heightAt(trailing_, trailingWidth));
    if (place) {
        placeAtLeft(leading_, QRect(rect.left(), rect.top(), leadingWidth, heightAt(leading_, leadingWidth)));
        // QRect::right is left + width - 1, hence the added 1. In a row from 0 to 299 a trailing
        // item of 92 starts at 208, one gap after a leading item of 200.
        trailing_->setGeometry(
            QRect(rect.right() + 1 - trailingWidth, rect.top(), trailingWidth, heightAt(trailing_, trailingWidth)));
    }
    return height;
}

} // namespace vesmor
