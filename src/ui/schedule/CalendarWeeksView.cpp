/*
 * Paints a scrolling column of equal week rows and turns clicks, pointer moves, keys and tooltip
 * requests into actions on the row under the pointer. The scroll bar's value is the one record of
 * position: cell rectangles, hit tests and painting all combine it with the row height and
 * firstWeek_. CalendarCell::layout places a cell's rows both for painting and for hit tests, so a
 * click lands on what was drawn. Code that moves the bar on its own account sets programmatic_
 * around the move, which keeps topWeekScrolled for the user's scrolling. Load weeks before
 * scrolling to one, since the bar clamps to its range.
 */
#include "schedule/CalendarWeeksView.h"

#include "core/DateUtil.h"
#include "schedule/CalendarWeeks.h"
#include "schedule/CalendarWeeksAccessible.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace vesmor {

using CalendarCell::ItemKind;

CalendarWeeksView::CalendarWeeksView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    CalendarWeeksAccessible::install();
    setObjectName(QStringLiteral("calendarWeeks"));
    setAccessibleName(QStringLiteral("Calendar weeks"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, mouseMoveEvent would run only while a button is held, and the hand cursor
    // would not follow the pointer.
    viewport()->setMouseTracking(true);
}

// A viewport 733 high gives floor(146.6) = 146. Under 550 the minimum of 110 takes over and fewer
// than five whole rows fit.
double CalendarWeeksView::rowHeight() const
{
    // Whole pixels, so that a scroll position names its top week exactly.
    return std::max(std::floor(viewport()->height() / 5.0), 110.0);
}

// The floor takes in a first row cut by the top edge, the ceil less one a last row cut by the
// bottom. With rows of 110, a viewport of 550 and a scroll of 55, the offsets are 0 and ceil(5.5)
// - 1 = 5, six rows. Before any weeks are loaded the last comes out below the first, so the paint
// loop does nothing.
std::pair<int, int> CalendarWeeksView::visibleWeeks() const
{
    const double height = rowHeight();
    const int scroll = verticalScrollBar()->value();
    const int first = firstWeek_ + int(std::floor(scroll / height));
    const int last = firstWeek_ + int(std::ceil((scroll + viewport()->height()) / height)) - 1;
    return {std::max(first, firstWeek_), std::min(last, lastWeek_)};
}

// A row counts as the top one until its last pixel has left: with rows of 110, value 109 is still
// the first week and 110 the second.
int CalendarWeeksView::topWeek() const
{
    return firstWeek_ + int(verticalScrollBar()->value() / rowHeight());
}

void CalendarWeeksView::setWeeks(int firstWeek, int lastWeek)
{
    // Positive when weeks are added in front, negative when they are dropped there. Four weeks
    // added at 110 pixels a row move the value down by 440.
    const int added = firstWeek_ - firstWeek;
    // False only before the first call, when there is no position to keep.
    const bool wasSetUp = lastWeek_ >= firstWeek_;
    // Read before updateRange, because a shorter range would clamp it.
    const int value = verticalScrollBar()->value();
    firstWeek_ = firstWeek;
    // An end before the start is raised to the start, so from here on at least one week is loaded.
    lastWeek_ = std::max(firstWeek, lastWeek);
    programmatic_ = true;
    updateRange();
    if (wasSetUp && added != 0)
        verticalScrollBar()->setValue(value + int(std::lround(added * rowHeight())));
    // scrollContentsBy leaves lastTopWeek_ alone during a programmatic move, so it is brought up
    // to date here.
    lastTopWeek_ = topWeek();
    programmatic_ = false;
    viewport()->update();
    // Needed even if the bar's value stayed the same, because the same value may now stand for
    // other weeks.
    CalendarWeeksAccessible::scrolled(*this);
}

// The bar clamps the target, so a week near the end of the loaded ones may stop below the top.
// That is why lastTopWeek_ is read back from the bar instead of being set to the week asked for.
void CalendarWeeksView::scrollToWeek(int week)
{
    programmatic_ = true;
    verticalScrollBar()->setValue(int(std::lround((week - firstWeek_) * rowHeight())));
    lastTopWeek_ = topWeek();
    programmatic_ = false;
    viewport()->update();
}

// Only the pointer is kept, so the data must stay alive until another call replaces it. Null is
// allowed and reads as no entries and no balances.
void CalendarWeeksView::setData(const CalendarMonthData* data, bool showBalances)
{
    data_ = data;
    showBalances_ = showBalances;
    viewport()->update();
    CalendarWeeksAccessible::rowsChanged(*this);
}

// Matched as text against the ISO form of each painted day; a string that equals none of them
// draws no ring.
void CalendarWeeksView::setHighlight(const QString& dayISO)
{
    highlight_ = dayISO;
    viewport()->update();
}

// The largest value puts the last row's bottom on the viewport's bottom: ten rows of 110 in a
// viewport of 550 give 1100 - 550 = 550. When the rows fit, the range is 0 to 0. Must run again
// whenever the loaded weeks or the height change.
void CalendarWeeksView::updateRange()
{
    const double height = rowHeight();
    const int rows = lastWeek_ - firstWeek_ + 1;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, int(std::lround(rows * height)) - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(int(height / 4));
}

void CalendarWeeksView::resizeEvent(QResizeEvent* event)
{
    // The top week stays on top when the rows change height with the window; the viewport has
    // its new height already, so the week comes from before the change.
    const int top = lastTopWeek_;
    QAbstractScrollArea::resizeEvent(event);
    // The new range can clamp the old value and so scroll, which must not be announced as the
    // user's doing.
    programmatic_ = true;
    updateRange();
    verticalScrollBar()->setValue(int(std::lround((top - firstWeek_) * rowHeight())));
    programmatic_ = false;
    CalendarWeeksAccessible::rowsChanged(*this);
}

void CalendarWeeksView::scrollContentsBy(int, int)
{
    viewport()->update();
    CalendarWeeksAccessible::scrolled(*this);
    const int top = topWeek();
    if (programmatic_ || top == lastTopWeek_)
        return;
    // Stored before the signal: a slot may call setWeeks or scrollToWeek, which set lastTopWeek_
    // themselves, and storing afterwards would overwrite their value.
    lastTopWeek_ = top;
    Q_EMIT topWeekScrolled(top);
}

// A loaded day outside the view still gets a rectangle, above or below the viewport; only a day
// not loaded gives an empty one. In a viewport 700 wide, Wednesday is column 3 and starts at 300.
QRectF CalendarWeeksView::cellRect(const QDate& day) const
{
    const int week = CalendarWeeks::weekID(day);
    if (week < firstWeek_ || week > lastWeek_)
        return {};
    const double width = viewport()->width() / 7.0;
    const int column = int(CalendarWeeks::weekStart(week).daysTo(day));
    const double top = (week - firstWeek_) * rowHeight() - verticalScrollBar()->value();
    return QRectF(column * width, top, width, rowHeight());
}

// Must pass layout the same count and balance flag as paintCell, or clicks would miss the painted
// rows.
QList<CalendarCell::Item> CalendarWeeksView::items(const QDate& day) const
{
    const QRectF cell = cellRect(day);
    if (cell.isEmpty() || !data_)
        return {};
    const int count = int(data_->entries.value(DateUtil::iso(day)).size());
    return CalendarCell::layout(cell, count, balanceShown(day));
}

QRect CalendarWeeksView::globalRect(const QRectF& viewportRect) const
{
    const QRect local = viewportRect.toAlignedRect();
    return QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
}

// The inverse of cellRect. With rows of 110, a scroll of 220 and y at 50, floor(270 / 110) gives
// the third loaded week. Sideways the column is clamped, so a point on the right edge is still
// Saturday; above or below the loaded weeks the date is invalid.
QDate CalendarWeeksView::dayAt(const QPointF& point) const
{
    const double height = rowHeight();
    const double y = point.y() + verticalScrollBar()->value();
    const int week = firstWeek_ + int(std::floor(y / height));
    const int column = std::clamp(int(point.x() / (viewport()->width() / 7.0)), 0, 6);
    if (week < firstWeek_ || week > lastWeek_)
        return {};
    return CalendarWeeks::weekStart(week).addDays(column);
}

// Asked by both items and paintCell, so that the measured and the painted layout agree on the
// balance row.
bool CalendarWeeksView::balanceShown(const QDate& day) const
{
    if (!data_)
        return false;
    const QString text = DateUtil::iso(day);
    return CalendarCell::showsBalance(showBalances_, data_->balances.contains(text),
        data_->hasActivity.contains(text), day == DateUtil::today());
}

std::optional<CalendarWeeksView::Hit> CalendarWeeksView::hitAt(const QPointF& point) const
{
    const QDate day = dayAt(point);
    if (!day.isValid())
        return std::nullopt;
    for (const CalendarCell::Item& item : items(day)) {
        if (item.rect.contains(point))
            return Hit {day, item};
    }
    return std::nullopt;
}

void CalendarWeeksView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const double height = rowHeight();
    const double width = viewport()->width() / 7.0;
    const int scroll = verticalScrollBar()->value();
    const auto [first, last] = visibleWeeks();
    const QColor divider = CalendarCell::secondary(palette(), 0.4);
    for (int week = first; week <= last; ++week) {
        const double top = (week - firstWeek_) * height - scroll;
        const QDate sunday = CalendarWeeks::weekStart(week);
        for (int column = 0; column < 7; ++column)
            paintCell(painter, QRectF(column * width, top, width, height), sunday.addDays(column));
        // Drawn after the row's cells, whose tints fill their whole rectangles and would cover the
        // line.
        painter.fillRect(QRectF(0, top + height - 1, viewport()->width(), 1), divider);
    }
}

void CalendarWeeksView::paintCell(QPainter& painter, const QRectF& rect, const QDate& day)
{
    const Theme theme = ThemeStore::shared().effective();
    const bool isToday = day == DateUtil::today();
    const QString text = DateUtil::iso(day);
    // Stays invalid for a day of an odd month that is not today, and then nothing is filled.
    // Today's accent comes before the month shade.
    QColor tint;
    if (isToday) {
        tint = ThemePaint::accent(theme, palette());
        tint.setAlphaF(0.1f);
    } else if (day.month() % 2 == 0) {
        // Shading the even months shows where a month starts inside an unbroken run of weeks: 31
        // March is plain, 1 April shaded.
        tint = CalendarCell::secondary(palette(), 0.06);
    }
    if (tint.isValid())
        painter.fillRect(rect, tint);
    // The cell's texts read on its own ground, today's tint or the shade of every other month.
    const QPalette colors = CalendarCell::onGround(palette(),
        tint.isValid() ? ThemePaint::over(tint, palette().color(viewport()->backgroundRole()))
                       : palette().color(viewport()->backgroundRole()));
    painter.fillRect(
        QRectF(rect.right() - 1, rect.top(), 1, rect.height()), CalendarCell::secondary(colors, 0.18));

    CalendarCell::paintDayLabel(painter, CalendarCell::labelLine(rect), day, isToday, theme, colors, font());
    const QList<CalendarEntry> entries = data_ ? data_->entries.value(text) : QList<CalendarEntry> {};
    // False without data_, which the balance case below relies on when it reads data_.
    const bool withBalance = balanceShown(day);
    for (const CalendarCell::Item& item : CalendarCell::layout(rect, int(entries.size()), withBalance)) {
        switch (item.kind) {
        case ItemKind::entry:
            CalendarCell::paintEntry(painter, item.rect, entries[item.entry], theme, colors, font());
            break;
        case ItemKind::more: {
            const CalendarCell::MoreRow more = CalendarCell::moreRow(entries, item.entry);
            CalendarCell::paintMore(painter, item.rect, more.hidden, more.totalCents, theme, colors, font());
            break;
        }
        case ItemKind::balance:
            CalendarCell::paintBalance(painter, item.rect, data_->balances.value(text),
                data_->changes.value(text), theme, colors, font());
            break;
        }
    }
    // Drawn last, over the rows. A pen of 3 on a rectangle inset by 2.5 keeps the ring's outer
    // edge one pixel inside the cell, and the saved state keeps smoothing out of the next cell.
    if (text == highlight_) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemePaint::accent(theme, colors), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
        painter.restore();
    }
}

void CalendarWeeksView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    if (const std::optional<Hit> hit = hitAt(event->position()))
        activate(*hit);
}

// The entry is looked up again by day and index, so the hit must come from the data now set. A
// balance row does nothing.
void CalendarWeeksView::activate(const Hit& hit)
{
    if (!data_)
        return;
    const QString day = DateUtil::iso(hit.day);
    if (hit.item.kind == ItemKind::entry)
        Q_EMIT entryClicked(data_->entries.value(day).value(hit.item.entry));
    else if (hit.item.kind == ItemKind::more)
        Q_EMIT moreClicked(day, globalRect(hit.item.rect));
}

void CalendarWeeksView::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<Hit> hit = hitAt(event->position());
    const bool clickable = hit && hit->item.kind != ItemKind::balance;
    viewport()->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

// Tooltip requests end here, whether or not a row is found; one over no row also takes down a tip
// still showing.
bool CalendarWeeksView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<Hit> hit = hitAt(help->pos());
        if (hit && hit->item.kind == ItemKind::entry && data_) {
            const CalendarEntry entry = data_->entries.value(DateUtil::iso(hit->day)).value(hit->item.entry);
            QToolTip::showText(help->globalPos(), CalendarCell::tooltip(entry), viewport());
        } else if (hit && hit->item.kind == ItemKind::balance && data_) {
            const QString day = DateUtil::iso(hit->day);
            QToolTip::showText(help->globalPos(),
                CalendarCell::balanceLabel(data_->balances.value(day), data_->changes.value(day)),
                viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CalendarWeeksView::keyPressEvent(QKeyEvent* event)
{
    // Keys move whole weeks, as the user's own scrolling does.
    int weeks = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        weeks = -1;
        break;
    case Qt::Key_Down:
        weeks = 1;
        break;
    case Qt::Key_PageUp:
        weeks = -4;
        break;
    case Qt::Key_PageDown:
        weeks = 4;
        break;
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
    // programmatic_ stays false, so topWeekScrolled goes out. The step counts from the top week
    // even when its row is cut: at value 150 with rows of 110 the top is the second week, so Down
    // goes to 220 and Up to 0.
    verticalScrollBar()->setValue(int(std::lround((topWeek() + weeks - firstWeek_) * rowHeight())));
}

} // namespace vesmor
