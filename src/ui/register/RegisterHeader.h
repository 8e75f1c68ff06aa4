#pragma once

#include "register/RegisterSort.h"

#include <QHeaderView>

namespace vesmor {

class RegisterModel;

// The register's column titles over its rows, scrolling sideways with them. Titles that sort
// are drawn semibold with a chevron beside the active sort column (both amount titles share
// the amount order); every column but the icon cell has a faint handle at its right edge that
// changes the column's width.
class RegisterHeader : public QHeaderView {
    Q_OBJECT
public:
    RegisterHeader(RegisterModel& model, QWidget* parent = nullptr);

    // The room the sort mark takes beside the title of the column the list is sorted by.
    static constexpr int sortMarkWidth = 11;

    void setSort(RegisterSort key, bool ascending);
    RegisterSort sortKey() const { return key_; }
    bool ascending() const { return ascending_; }

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    RegisterModel& model_;
    RegisterSort key_ = RegisterSort::date;
    bool ascending_ = false;
};

} // namespace vesmor
