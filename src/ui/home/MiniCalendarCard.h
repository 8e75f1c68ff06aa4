#pragma once

#include "home/MiniCalendar.h"
#include "schedule/CalendarWeeks.h"

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;

namespace vesmor {

class AppStore;
class MiniWeeksView;

// The Home page's small calendar: a scrolling strip of weeks around the current month with a
// dot for each day's spending, income and transfers and the day's reminders as its tooltip.
// The header names the month the user went to, or the month scrolled to the top. A click on a
// day opens the Calendar page on it.
class MiniCalendarCard : public QFrame {
    Q_OBJECT
public:
    using OpenCalendar = std::function<void()>;

    MiniCalendarCard(AppStore& store, OpenCalendar openCalendar, QWidget* parent = nullptr);

    // Reads the dots and reminders of the loaded weeks again. On a big book the days of a new
    // stretch of weeks are read beside the window; the weeks keep what they showed until then.
    void load();
    // Whether the weeks' days are being read beside the window.
    bool reading() const { return reading_; }

    const CalendarWindow& window() const { return window_; }
    const MiniCalendarData& data() const { return data_; }
    QString title() const;
    MiniWeeksView* weeks() const { return weeks_; }
    // How often the weeks were read, for checking that one change reads them once.
    int loadCount() const { return loadCount_; }

    void previousMonth();
    void nextMonth();
    void goToToday();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showWindow();
    void userScrolled(int week);
    void openDay(const QDate& day);
    void restyle();
    void takeInReading();

    AppStore& store_;
    OpenCalendar openCalendar_;
    CalendarWindow window_;
    MiniCalendarData data_;
    QLabel* title_;
    MiniWeeksView* weeks_;
    int loadCount_ = 0;
    bool reading_ = false;
};

} // namespace vesmor
