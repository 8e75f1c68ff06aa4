#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QAbstractItemView;

namespace vesmor {

class ButtonRowDelegate;
class ScheduledListModel;

// What the buttons of a scheduled row report when clicked.
namespace ScheduledRowKeys {
inline const QString enter = QStringLiteral("enter");
inline const QString skip = QStringLiteral("skip");
inline const QString more = QStringLiteral("more");
} // namespace ScheduledRowKeys

// Where the cells of a scheduled row stand: the payee takes what the other columns leave.
struct ScheduledColumns {
    QRect payee;
    QRect repeats;
    QRect next;
    QRect amount;
    QRect actions;

    // The cells within a row (or the header) drawn in `row`, given its vertical padding.
    static ScheduledColumns within(const QRect& row, int verticalPadding);
};

// Draws the scheduled series of `model` in `view`, one a row: payee over account and category,
// the rule in words, the next due day (with "Overdue" under a late one, "Finished" for an ended
// series), the amount, and the Enter, Skip and "More" buttons. Colours come from the effective
// theme at every paint.
ButtonRowDelegate* scheduledListDelegate(QAbstractItemView* view, const ScheduledListModel& model);

// The titles above the scheduled rows, in the same columns.
class ScheduledListHeader : public QWidget {
    Q_OBJECT
public:
    explicit ScheduledListHeader(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vesmor
