#include "schedule/BoxedList.h"
#include "schedule/IdeasListDelegate.h"
#include "schedule/IdeasListModel.h"

#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Rows as tall as the number their text names, each measured in `measureMs`.
class NamedHeights : public QStyledItemDelegate {
public:
    explicit NamedHeights(int measureMs = 0)
        : measureMs_(measureMs)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (measureMs_ > 0)
            QThread::msleep(measureMs_);
        return {100, index.data().toInt()};
    }

private:
    int measureMs_;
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

// Rows that take long to measure: the list is measured and laid out between events, never all at
// once, growing to the height of all its rows with every row in its place; a reset meanwhile
// starts it over for the new rows.
TEST(FittedListViewTest, ALongListGrowsBetweenEventsToTheHeightOfAllItsRows)
{
    QStringListModel model;
    FittedListView list;
    NamedHeights delegate(1);
    list.setItemDelegate(&delegate);
    list.setModel(&model);
    list.resize(300, list.height());
    list.show();

    QStringList heights(199, QStringLiteral("10"));
    model.setStringList(heights << QStringLiteral("30"));
    EXPECT_TRUE(list.fitting());
    EXPECT_LT(list.height(), 2020);
    model.setStringList(heights.mid(0, 150) << QStringLiteral("40"));
    QTRY_VERIFY_WITH_TIMEOUT(!list.fitting(), 20000);
    EXPECT_EQ(list.height(), 1540);
    EXPECT_EQ(list.sizeHint().height(), 1540);
    const QModelIndex last = model.index(150, 0);
    QTRY_VERIFY_WITH_TIMEOUT(list.visualRect(last).isValid(), 20000);
    EXPECT_EQ(list.visualRect(last).bottom() + 1, 1540);
}

// An idea's row is measured once for a width, and again when the rows change or the width does.
TEST(FittedListViewTest, AnIdeasRowIsMeasuredAgainWhenTheRowsChange)
{
    IdeasListModel model;
    FittedListView list;
    list.setModel(&model);
    IdeasListDelegate delegate(&list, model);
    list.setItemDelegate(&delegate);
    list.resize(500, list.height());
    list.show();

    Insight idea;
    idea.title = QStringLiteral("Rent");
    idea.detail = QStringLiteral("Monthly.");
    model.setIdeas({idea});
    const int short_ = list.height();
    idea.detail = QString(QStringLiteral("Charged on the 2nd of each month. ")).repeated(12);
    model.setIdeas({idea});
    const int long_ = list.height();
    EXPECT_GT(long_, short_);
    list.resize(250, list.height());
    EXPECT_GT(list.height(), long_);
}

} // namespace
