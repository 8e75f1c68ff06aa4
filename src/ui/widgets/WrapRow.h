#pragma once

#include <QLayout>

namespace vesmor {

// A page header's row: the leading item (titles) at the left and the trailing item (the page's
// controls) at the right while both fit side by side; on a narrower page the trailing item moves
// below the leading one instead of being pushed off the edge.
class WrapRow : public QLayout {
public:
    explicit WrapRow(int spacing, QWidget* parent = nullptr);
    ~WrapRow() override;

    void setLeading(QWidget* widget);
    void setTrailing(QWidget* widget);
    // True when the trailing item stands below the leading one at `width`.
    bool wrapsAt(int width) const;
    // The room between the two items, beside each other or one below the other.
    void setGap(int gap);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    void put(QLayoutItem*& slot, QLayoutItem* item);
    int arrange(const QRect& rect, bool place) const;

    QLayoutItem* leading_ = nullptr;
    QLayoutItem* trailing_ = nullptr;
    int gap_;
};

} // namespace vesmor
