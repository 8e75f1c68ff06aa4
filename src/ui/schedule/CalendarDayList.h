#pragma once

#include "schedule/CalendarData.h"

#include <QFrame>

class QLabel;
class QListView;

namespace vesmor {

class CalendarDayListModel;

// The popover of a day's "more" row: the full date and every entry of the day. Choosing an entry
// closes the popover first, then reports the entry.
class CalendarDayList : public QFrame {
    Q_OBJECT
public:
    CalendarDayList(const QString& dayISO, const QList<CalendarEntry>& entries, QWidget* parent = nullptr);

    const QString& day() const { return day_; }
    QListView* list() const { return list_; }
    QLabel* title() const { return title_; }
    // Shows the popover below `anchor` (global), on screen.
    void popUp(const QRect& anchor);

Q_SIGNALS:
    void entryChosen(const CalendarEntry& entry);
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QString day_;
    QList<CalendarEntry> entries_;
    QLabel* title_;
    QListView* list_;
    CalendarDayListModel* model_;
};

} // namespace vesmor
