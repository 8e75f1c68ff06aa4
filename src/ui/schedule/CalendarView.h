#pragma once

#include "schedule/CalendarData.h"
#include "schedule/CalendarDayList.h"
#include "schedule/CalendarWeeks.h"
#include "window/SidebarItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QToolButton;

namespace vesmor {

class AppStore;
class CalendarWeeksView;
class ReadingBar;

// The Calendar page: one endless column of weeks with each day's transactions, scheduled
// occurrences, investment value changes and end-of-day balance. The loaded weeks grow while the
// user scrolls; every committed change, display setting or filter reloads them all at once, on a
// big book beside the window, the weeks showing what they showed and a moving bar meanwhile.
class CalendarView : public QWidget {
    Q_OBJECT
public:
    using OnOpen = std::function<void(const SidebarItem&)>;

    CalendarView(AppStore& store, OnOpen onOpen, QWidget* parent = nullptr);

    // "first|last|revision|transactions|balances|investments|filter": what the loaded data was
    // made from.
    QString loadKey() const;
    // Reads the loaded weeks again unless they were read with the same key.
    void loadIfChanged();
    // Whether the weeks are being read beside the window.
    bool reading() const;

    void shift(int months);
    void goToToday();
    // Opens the entry's account and, for a transaction or occurrence, selects its row there.
    void open(const CalendarEntry& entry);
    // Opens the popover of a day's "more" row.
    void showDayList(const QString& dayISO, const QRect& globalAnchor);

    const CalendarWindow& window() const { return window_; }
    const CalendarMonthData& data() const { return data_; }
    const QString& highlightISO() const { return highlightISO_; }
    CalendarWeeksView* weeks() const { return weeks_; }
    QLabel* title() const { return title_; }
    QLabel* filteredLabel() const { return filtered_; }
    QLabel* clearFilters() const { return clearFilters_; }
    QLabel* failureNote() const { return failure_; }
    QToolButton* optionsButton() const { return options_; }
    CalendarDayList* dayList() const { return dayList_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    void appear();
    void showWindow();
    void scheduleLoad();
    void userScrolled(int week);
    void refreshHeader();
    void takeInData();

    AppStore& store_;
    OnOpen onOpen_;
    CalendarWindow window_;
    CalendarMonthData data_;
    CalendarLoads loads_;
    QString highlightISO_;
    QString loadedKey_;
    bool loadScheduled_ = false;

    QLabel* title_ = nullptr;
    QLabel* filterGlyph_ = nullptr;
    QLabel* filtered_ = nullptr;
    QLabel* clearFilters_ = nullptr;
    QLabel* failure_ = nullptr;
    ReadingBar* readingBar_ = nullptr;
    QToolButton* options_ = nullptr;
    QAction* showTransactions_ = nullptr;
    QAction* showBalances_ = nullptr;
    QAction* showInvestments_ = nullptr;
    CalendarWeeksView* weeks_ = nullptr;
    QPointer<CalendarDayList> dayList_;
};

} // namespace vesmor
