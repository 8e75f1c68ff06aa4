/*
 * Draws weeks as rows of seven day cells and turns points of the viewport back into days. Drawing,
 * clicks and tooltips rest on one rule: a week's row starts (week - firstWeek_) * rowHeight pixels
 * down, less the scroll bar's value. The owner sets the range with setWeeks before it scrolls to a
 * week, and hands in the dots and reminders with setData. The view's own changes to the scroll bar
 * run with programmatic_ set, so topWeekScrolled reports the user's scrolling alone. While
 * lastWeek_ is below firstWeek_ no range is loaded, and no day is drawn or hit.
 */
#include "home/MiniWeeksView.h"

#include "core/DateUtil.h"
#include "schedule/CalendarCell.h"
#include "schedule/CalendarWeeks.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Typography.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace vesmor {

using namespace CalendarWeeks;

namespace {

constexpr int cellGap = 2;
constexpr int dotSize = 5;

} // namespace

MiniWeeksView::MiniWeeksView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("miniWeeks"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    verticalScrollBar()->setSingleStep(rowHeight);
}

// Changes the range without moving what the user sees. With weeks from 100, row 105 at the top and
// 10 pixels of it scrolled off, the bar stands at 5 * 36 + 10 = 190; once the range starts at 90
// it goes to 15 * 36 + 10 = 550.
void MiniWeeksView::setWeeks(int firstWeek, int lastWeek)
{
    // The top week and the offset within its row are measured against the old firstWeek_, so they
    // are read before it changes.
    const int top = topWeek();
    const int offset = verticalScrollBar()->value() % rowHeight;
    const bool hadRange = lastWeek_ >= firstWeek_;
    firstWeek_ = firstWeek;
    // A last week before the first is raised to it, so a range once set has at least one row.
    lastWeek_ = std::max(firstWeek, lastWeek);
    programmatic_ = true;
    // The new range has to be in place first, as the scroll bar cuts any value to the range it has
    // at that moment.
    updateRange();
    if (hadRange)
        verticalScrollBar()->setValue((top - firstWeek_) * rowHeight + offset);
    programmatic_ = false;
    // Remembering the new top week keeps the user's next small scroll within the same row from
    // being announced as a change.
    lastTopWeek_ = topWeek();
    viewport()->update();
}

void MiniWeeksView::scrollToWeek(int week)
{
    programmatic_ = true;
    verticalScrollBar()->setValue((week - firstWeek_) * rowHeight);
    programmatic_ = false;
    lastTopWeek_ = topWeek();
    viewport()->update();
}

int MiniWeeksView::topWeek() const
{
    return firstWeek_ + verticalScrollBar()->value() / rowHeight;
}

int MiniWeeksView::middleWeek() const
{
    // The clamp matters when the rows are fewer than the view is high: the middle may then lie
    // below the last one.
    const int middle = firstWeek_ + (verticalScrollBar()->value() + viewport()->height() / 2) / rowHeight;
    return std::clamp(middle, firstWeek_, std::max(firstWeek_, lastWeek_));
}

// Keeps the pointer and no copy, so the data must outlive its use here. Null is allowed: days are
// then drawn without dots and have no tooltip.
void MiniWeeksView::setData(const MiniCalendarData* data)
{
    data_ = data;
    viewport()->update();
}

double MiniWeeksView::cellWidth() const
{
    // Seven columns have six gaps between them: a viewport 257 wide gives (257 - 12) / 7 = 35 for
    // each cell.
    return (viewport()->width() - 6.0 * cellGap) / 7.0;
}

// The rectangle is in viewport coordinates and may lie outside the view, even above it with a
// negative top, when the day's row is scrolled away.
QRect MiniWeeksView::cellRect(const QDate& day) const
{
    const int week = weekID(day);
    const int column = int(weekStart(week).daysTo(day));
    const double width = cellWidth();
    const int top = (week - firstWeek_) * rowHeight - verticalScrollBar()->value();
    const int left = int(column * (width + cellGap));
    return QRect(left, top, int(width), rowHeight - cellGap);
}

std::optional<QDate> MiniWeeksView::dayAt(const QPoint& point) const
{
    if (lastWeek_ < firstWeek_ || point.y() < 0)
        return std::nullopt;
    // The gap below a cell counts as part of its row. With the bar at 100, a point at y 40 gives
    // 140 / 36 = 3, the fourth loaded week.
    const int week = firstWeek_ + (point.y() + verticalScrollBar()->value()) / rowHeight;
    if (week > lastWeek_)
        return std::nullopt;
    // Rounding can leave a few pixels to the right of the last cell; the clamp gives them to the
    // seventh column.
    const int column = std::clamp(int(point.x() / (cellWidth() + cellGap)), 0, 6);
    return weekStart(week).addDays(column);
}

void MiniWeeksView::updateRange()
{
    const int rows = lastWeek_ >= firstWeek_ ? lastWeek_ - firstWeek_ + 1 : 0;
    // When all rows fit in the view the difference is negative, and the range becomes 0 to 0 with
    // nothing to scroll.
    verticalScrollBar()->setRange(0, std::max(0, rows * rowHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void MiniWeeksView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new range can show or hide the scroll bar and so resize the viewport in the middle of
    // setWeeks. Putting back the former value, not false, keeps the outer call's mark in force.
    const bool was = programmatic_;
    programmatic_ = true;
    updateRange();
    programmatic_ = was;
}

// Runs on each change of the scroll bar's value. The deltas are not needed, since painting works
// from the value itself.
void MiniWeeksView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (programmatic_)
        return;
    const int top = topWeek();
    if (top != lastTopWeek_) {
        lastTopWeek_ = top;
        Q_EMIT topWeekScrolled(top);
    }
}

void MiniWeeksView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    if (lastWeek_ < firstWeek_)
        return;
    const int value = verticalScrollBar()->value();
    const int first = firstWeek_ + value / rowHeight;
    // The row cut by the lower edge is included: with the bar at 50 and a view 180 high, rows 1 to
    // 230 / 36 = 6 are drawn.
    const int last = std::min(lastWeek_, firstWeek_ + (value + viewport()->height()) / rowHeight);
    for (int week = first; week <= last; ++week) {
        for (int column = 0; column < 7; ++column) {
            const QDate day = weekStart(week).addDays(column);
            paintDay(painter, cellRect(day), day);
        }
    }
}

void MiniWeeksView::paintDay(QPainter& painter, const QRect& cell, const QDate& day)
{
    const Theme theme = ThemeStore::shared().effective();
    const QPalette& colors = palette();
    const QRectF box = QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5);
    // Even months get a faint tint, so neighbouring months can be told apart where they meet
    // within a week.
    if (day.month() % 2 == 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(CalendarCell::secondary(colors, 0.07));
        painter.drawRoundedRect(box, 4, 4);
    }
    const bool today = day == DateUtil::today();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        today ? QPen(ThemePaint::accent(theme, colors), 2) : QPen(CalendarCell::secondary(colors, 0.15), 1));
    // Today's line is two pixels wide, so its box goes in by another half pixel to keep the line
    // inside the cell.
    painter.drawRoundedRect(today ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box, 4, 4);

    const bool monthStart = day.day() == 1;
    QFont face = styledFont(font(), monthStart ? TextStyle::caption : TextStyle::callout);
    if (monthStart)
        face.setWeight(QFont::DemiBold);
    painter.setFont(face);
    painter.setPen(colors.color(QPalette::WindowText));
    const QString label
        = monthStart ? QLocale().toString(day, QStringLiteral("MMM d")) : QString::number(day.day());
    const int labelHeight = QFontMetrics(face).height();
    // Room for the dots is counted whether or not the day has any, so the numbers of a row stand
    // at the same height.
    const int contentHeight = labelHeight + cellGap + dotSize;
    const int top = cell.top() + (cell.height() - contentHeight) / 2;
    painter.drawText(QRect(cell.left(), top, cell.width(), labelHeight), Qt::AlignCenter, label);

    if (!data_)
        return;
    const auto found = data_->dots.constFind(DateUtil::iso(day));
    if (found == data_->dots.constEnd())
        return;
    QList<QColor> dots;
    if (found->expense)
        dots << ThemePaint::negative(theme);
    if (found->income)
        dots << ThemePaint::positive(theme);
    if (found->transfer)
        dots << QColor(Qt::gray);
    // Three dots take 3 * 5 + 2 * 2 = 19 pixels; in a cell 35 wide they start 8 from its left
    // edge.
    const int rowWidth = int(dots.size()) * dotSize + int(std::max<qsizetype>(0, dots.size() - 1)) * cellGap;
    int left = cell.left() + (cell.width() - rowWidth) / 2;
    const int dotTop = top + labelHeight + cellGap;
    painter.setPen(Qt::NoPen);
    for (const QColor& color : dots) {
        painter.setBrush(color);
        painter.drawEllipse(QRect(left, dotTop, dotSize, dotSize));
        left += dotSize + cellGap;
    }
}

void MiniWeeksView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<QDate> day = dayAt(event->position().toPoint())) {
            Q_EMIT dayClicked(*day);
            return;
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void MiniWeeksView::wheelEvent(QWheelEvent* event)
{
    // The small calendar sits in the middle of the scrolling Home page: a wheel turned while
    // passing over it scrolls the page, as the user meant. Once the weeks have the focus (Tab),
    // or over their scroll bar, the wheel runs the weeks.
    if (hasFocus()) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // An ignored wheel event goes on to the parent widget, which is how the page gets to scroll.
    event->ignore();
}

bool MiniWeeksView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<QDate> day = dayAt(help->pos());
        // A tip that is not empty implies a day was found, so the day can be dereferenced below.
        // The cell's rectangle makes Qt hide the tip once the pointer leaves that day.
        const QString tip = day && data_ ? dayTooltip(data_->reminders, *day) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), cellRect(*day));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace vesmor
