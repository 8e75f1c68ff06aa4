#pragma once

#include "home/MiniCalendar.h"

#include <QAbstractScrollArea>
#include <QDate>

#include <optional>

namespace vesmor {

// The small calendar's scrolling strip of weeks, Sunday to Saturday. Only the rows in view
// are drawn, so a range of years costs no more than a few rows.
class MiniWeeksView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit MiniWeeksView(QWidget* parent = nullptr);

    // The loaded weeks; the row at the top stays where it is when weeks are added before it.
    void setWeeks(int firstWeek, int lastWeek);
    int firstWeek() const { return firstWeek_; }
    int lastWeek() const { return lastWeek_; }
    // Puts the week's row at the top without announcing it as a scroll of the user's.
    void scrollToWeek(int week);
    int topWeek() const;
    // The week whose row lies across the middle of the view: most of the days shown belong to
    // its month.
    int middleWeek() const;

    void setData(const MiniCalendarData* data);

    static constexpr int rowHeight = 36; // a day cell of 34 and 2 below it
    // The day under a point of the viewport, nothing outside the loaded weeks.
    std::optional<QDate> dayAt(const QPoint& point) const;
    QRect cellRect(const QDate& day) const;

Q_SIGNALS:
    // The user scrolled another week to the top.
    void topWeekScrolled(int week);
    void dayClicked(const QDate& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void updateRange();
    void paintDay(QPainter& painter, const QRect& cell, const QDate& day);
    double cellWidth() const;

    int firstWeek_ = 0;
    int lastWeek_ = -1;
    int lastTopWeek_ = 0;
    bool programmatic_ = false;
    const MiniCalendarData* data_ = nullptr;
};

} // namespace vesmor
