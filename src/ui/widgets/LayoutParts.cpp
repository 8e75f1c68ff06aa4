/*
 * Builds and empties the widget columns of list pages: a scrolling frame with its title, the lines
 * between rows, and the clearing before rows are filled in anew. The title is the first item of
 * the returned list, so clearing that whole list removes the title too.
 */
#include "widgets/LayoutParts.h"

#include "widgets/Typography.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vesmor {

QFrame* rowDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // The widgets of a row laid out within the list belong to the list's widget, not to the
        // row's layout: deleting the layout alone would leave them behind.
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        // takeAt gives up ownership, so the item is deleted here. For a nested row the item is the
        // layout itself, emptied just above.
        delete item;
    }
}

ColumnPage columnPage(QWidget* parent, const QString& objectName, const QString& title)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* canvas = new QWidget;
    auto* outer = new QHBoxLayout(canvas);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(canvas);
    column->setMaximumWidth(640);
    // Stretch 1 against 0 lets the column take the width first: in a canvas 1000 wide it gets 640
    // and the other 360 stay empty on its right.
    outer->addWidget(column, 1);
    outer->addStretch(0);
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(20, 20, 20, 20);
    list->setSpacing(0);
    scroll->setWidget(canvas);

    auto* heading = new QLabel(title, column);
    heading->setObjectName(QStringLiteral("pageTitle"));
    setTextStyle(heading, TextStyle::title2);
    list->addWidget(heading);
    return {scroll, column, list};
}

} // namespace vesmor
