#pragma once

#include "widgets/ListLayout.h"

namespace vesmor {

// Lays its items out in equal columns, as many as fit up to `maxColumns`, filling rows left to
// right: four tiles stand in one row on a wide page, two by two on a narrow one, one above
// the other on the narrowest; two cards side by side stack. A column is never narrower than
// `minColumnWidth` nor than the widest item's minimum width, so nothing is cut off and the page
// never needs to scroll sideways. Hidden items take no place.
class ReflowGrid : public ListLayout {
public:
    // Rows either share the tallest item's height (`evenRows`, for tiles) or leave each item
    // at its own height, top-aligned (for cards of different lengths).
    ReflowGrid(int maxColumns, int minColumnWidth, int spacing, bool evenRows, QWidget* parent = nullptr);

    // How many columns the items take within `width`.
    int columnsFor(int width) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> shown() const;
    int widestMinimum() const;
    static int itemHeight(const QLayoutItem* item, int width);
    // Lays the items out within `rect` (only measures when `place` is false); the height used.
    int arrange(const QRect& rect, bool place) const;

    int maxColumns_;
    int minColumnWidth_;
    int gap_;
    bool evenRows_;
};

} // namespace vesmor
