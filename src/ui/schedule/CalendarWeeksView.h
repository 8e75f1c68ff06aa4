#pragma once

#include "schedule/CalendarCell.h"
#include "schedule/CalendarData.h"

#include <QAbstractScrollArea>
#include <QDate>

#include <optional>
#include <utility>

namespace vesmor {

// The scrolling column of week rows, Sunday to Saturday, of the loaded weeks. Only the rows in
// view are drawn, so ten years of weeks cost no more than one screen. Entry rows and "more" rows
// take clicks; the rest of a cell does not. Assistive technology sees the cells in view with their
// rows (CalendarWeeksAccessible).
class CalendarWeeksView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CalendarWeeksView(QWidget* parent = nullptr);

    // The loaded weeks; the row at the top stays where it is when weeks are added before it.
    void setWeeks(int firstWeek, int lastWeek);
    int firstWeek() const { return firstWeek_; }
    int lastWeek() const { return lastWeek_; }
    // Puts the week's row at the top, without announcing it as a scroll of the user's.
    void scrollToWeek(int week);
    int topWeek() const;

    void setData(const CalendarMonthData* data, bool showBalances);
    void setHighlight(const QString& dayISO);

    const CalendarMonthData* data() const { return data_; }

    // A row is a fifth of the height, 110 pixels at least, in whole pixels.
    double rowHeight() const;
    // The first and last loaded weeks with a row at least partly in view.
    std::pair<int, int> visibleWeeks() const;
    // Where a day's cell is in the viewport, empty when it is not loaded.
    QRectF cellRect(const QDate& day) const;
    // The rows of a day's cell, where they are in the viewport.
    QList<CalendarCell::Item> items(const QDate& day) const;
    QRect globalRect(const QRectF& viewportRect) const;

    // The entry, "more" or balance row under a viewport point.
    struct Hit {
        QDate day;
        CalendarCell::Item item;
    };
    std::optional<Hit> hitAt(const QPointF& point) const;
    // What a click on the row does: an entry reports itself, a "more" row its day and place.
    void activate(const Hit& hit);

Q_SIGNALS:
    // The user scrolled another week to the top.
    void topWeekScrolled(int week);
    void entryClicked(const CalendarEntry& entry);
    // The "more" row of a day, with its rectangle in global coordinates.
    void moreClicked(const QString& dayISO, const QRect& globalRect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateRange();
    void paintCell(QPainter& painter, const QRectF& rect, const QDate& day);
    QDate dayAt(const QPointF& point) const;
    bool balanceShown(const QDate& day) const;

    int firstWeek_ = 0;
    int lastWeek_ = -1;
    int lastTopWeek_ = 0;
    bool programmatic_ = false;
    const CalendarMonthData* data_ = nullptr;
    bool showBalances_ = true;
    QString highlight_;
};

} // namespace vesmor
