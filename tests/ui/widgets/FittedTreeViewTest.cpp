/*
 * Fills a tree view with forty rows and takes fifteen away, once while it is shown and once while
 * it is hidden. Its final height and size hint are then compared with a height added up separately
 * from the frame, the header and the rows.
 */
#include "widgets/FittedTreeView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// The frame counts twice, for the top edge and the bottom one.
int rowsHeight(const FittedTreeView& view)
{
    int height = 2 * view.frameWidth() + view.header()->sizeHint().height();
    for (int row = 0; row < view.model()->rowCount(); ++row)
        height += view.sizeHintForRow(row);
    return height;
}

void fill(QStandardItemModel& model, int rows)
{
    for (int row = 0; row < rows; ++row)
        model.appendRow(new QStandardItem(QStringLiteral("Line %1").arg(row)));
}

// However its rows come and go, the view ends as tall as all of them, whether it was shown or
// folded away while they changed.
TEST(FittedTreeViewTest, EndsAsTallAsItsRowsAfterRowsComeOneByOneShownOrHidden)
{
    for (const bool hiddenWhileFilled : {false, true}) {
        SCOPED_TRACE(hiddenWhileFilled ? "hidden while filled" : "shown while filled");
        // Declared before the view, so that the model is destroyed after it.
        QStandardItemModel model(0, 1);
        FittedTreeView view;
        view.setModel(&model);
        view.resize(300, view.height());
        view.show();
        if (hiddenWhileFilled)
            view.hide();

        fill(model, 40);
        // Events run here so that the removal is a change of its own, not one merged with the
        // filling.
        QCoreApplication::processEvents();
        model.removeRows(0, 15);
        QCoreApplication::processEvents();
        view.show();
        QCoreApplication::processEvents();

        ASSERT_EQ(model.rowCount(), 25);
        EXPECT_EQ(view.height(), rowsHeight(view));
        EXPECT_EQ(view.sizeHint().height(), view.height());
    }
}

} // namespace
