#pragma once

#include "valuations/Valuations.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <optional>

namespace vesmor {

// The rows of a valuation history, newest first. A row reads for assistive technology as its
// day and value.
class ValuationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { FutureRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<ValuationEntry>& entries);
    const QList<ValuationEntry>& entries() const { return entries_; }
    std::optional<int> rowOf(qint64 id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ValuationEntry> entries_;
};

// One history row: the day (with a "future" mark after today) in a column of `dateWidth`, the
// value at the trailing edge, the selected row on a wash of the theme's accent.
class ValuationRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int dateWidth = 130;
    static constexpr int sidePadding = 10;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vesmor
