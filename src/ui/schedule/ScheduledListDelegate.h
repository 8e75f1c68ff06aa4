#pragma once

#include "schedule/ModelRowDelegate.h"

#include <QWidget>

namespace vesmor {

class ScheduledListModel;

// Where the cells of a scheduled row stand: the payee takes what the fixed columns leave.
struct ScheduledColumns {
    QRect payee;
    QRect repeats;
    QRect next;
    QRect amount;
    QRect actions;

    // The cells within a row (or the header) drawn in `row`, given its vertical padding.
    static ScheduledColumns within(const QRect& row, int verticalPadding);
};

// Draws one scheduled series: payee over account and category, the rule in words, the next due
// day (with "Overdue" under a late one, "Finished" for an ended series), the amount, and the
// Enter, Skip and "More" buttons. Colours come from the effective theme at every paint.
class ScheduledListDelegate : public ModelRowDelegate<ScheduledListModel> {
    Q_OBJECT
public:
    static inline const QString enterKey = QStringLiteral("enter");
    static inline const QString skipKey = QStringLiteral("skip");
    static inline const QString moreKey = QStringLiteral("more");

    using ModelRowDelegate::ModelRowDelegate;

    QList<Button> buttons(const QModelIndex& index) const override;
    QRect buttonArea(const QRect& row, const QModelIndex& index) const override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void paintUnder(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintContent(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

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
