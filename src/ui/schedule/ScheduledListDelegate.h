#pragma once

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
