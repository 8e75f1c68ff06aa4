#include "schedule/BoxedList.h"

#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Rows as tall as the number their text names.
class NamedHeights : public QStyledItemDelegate {
public:
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return {100, index.data().toInt()};
    }
};

void setHeights(QStandardItemModel& model, const QList<int>& heights)
{
    model.clear();
    for (int height : heights)
        model.appendRow(new QStandardItem(QString::number(height)));
}

// The list is as tall as its rows, in the size it gives its layout too, through every kind of
// change of the rows.
TEST(FittedListViewTest, ItsHeightFollowsTheRowsThroughEveryChange)
{
    QStandardItemModel model;
    FittedListView list;
    NamedHeights delegate;
    list.setItemDelegate(&delegate);
    list.setModel(&model);
    list.resize(300, list.height());
    list.show();

    const auto expectHeight = [&list](int height, const char* after) {
        EXPECT_EQ(list.height(), height) << after;
        EXPECT_EQ(list.sizeHint().height(), height) << after;
        EXPECT_EQ(list.minimumSizeHint().height(), height) << after;
    };
    expectHeight(0, "no rows");
    setHeights(model, {20, 35, 40});
    expectHeight(95, "a reset");
    model.appendRow(new QStandardItem(QStringLiteral("15")));
    expectHeight(110, "a row added");
    model.removeRow(1);
    expectHeight(75, "a row removed");
    model.item(0)->setText(QStringLiteral("50"));
    expectHeight(105, "a row changed");
    list.resize(200, list.height());
    expectHeight(105, "a new width");
}

} // namespace
