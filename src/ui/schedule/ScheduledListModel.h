#pragma once

#include "schedule/ScheduledList.h"

#include <QAbstractListModel>

namespace vesmor {

// The rows of the Scheduled Transactions page, one per series, in the page's order. The text of
// a row for assistive technology reads its cells in order.
class ScheduledListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(const QList<ScheduledLine>& lines);
    const QList<ScheduledLine>& lines() const { return lines_; }
    const ScheduledLine& line(int row) const { return lines_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ScheduledLine> lines_;
};

} // namespace vesmor
