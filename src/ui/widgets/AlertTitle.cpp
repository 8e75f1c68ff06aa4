#include "widgets/AlertTitle.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

namespace vesmor {

namespace {

// Room the title bar takes beside the title: its buttons and margins.
constexpr int titleBarRoom = 160;
constexpr int widestBox = 640;

} // namespace

void fitTitle(QMessageBox* box)
{
    // A message box sizes itself to its layout's minimum width; a spacer across a row of its
    // own raises that minimum.
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid)
        return;
    // Title bars draw their text in bold.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int wanted
        = std::min(QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + titleBarRoom, widestBox);
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
        1, grid->columnCount());
}

} // namespace vesmor
