#pragma once

#include "widgets/ListLayout.h"

namespace vesmor {

// Places its items left to right at their own sizes, starting a new row when the next one would
// not fit; rows are left- and top-aligned, nothing is stretched, and an item wider than the
// space has a row of its own. The same spacing lies between items and between rows.
class FlowLayout : public ListLayout {
public:
    explicit FlowLayout(int spacing, QWidget* parent = nullptr);

    // The size the items take within `width` (700 when nothing bounds it): the widest row's width,
    // not the width offered, and the height of all rows.
    QSize measure(int width) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

private:
    int gap_;
};

} // namespace vesmor
