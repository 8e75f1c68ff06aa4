#pragma once

#include <QStyledItemDelegate>

#include <optional>

class QTreeView;

namespace vesmor {

// Draws the sidebar's rows: page rows with their picture and badge, group and kind labels
// with their disclosure arrow and total, account rows with their balance, section headers.
// Colours come from the effective theme at every paint.
class SidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 28;

    explicit SidebarDelegate(QTreeView* view);

    // The account row under a drag of transactions, drawn with the accent behind it.
    void setDropTarget(std::optional<qint64> accountID) { dropTarget_ = accountID; }
    std::optional<qint64> dropTarget() const { return dropTarget_; }

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QTreeView* view_;
    std::optional<qint64> dropTarget_;
};

} // namespace vesmor
