#include "widgets/WheelGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// As from the mouse: only such a wheel goes on to the parents when a control leaves it (sending
// would mark it as the program's own).
void turnWheel(QWidget* target, int delta)
{
    const QPointF at = QRectF(target->rect()).center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
    QCoreApplication::processEvents();
}

// A guarded page as the import review, the settings, the property values and the split editor
// are: a list of many rows and a picker in a page that scrolls.
TEST(WheelGuardTest, TheWheelScrollsListsAndPagesButChangesNoPickerTheUserIsNotIn)
{
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea(&window);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* picker = new QComboBox(page);
    picker->addItems({"Date", "Payee", "Memo", "Amount"});
    column->addWidget(picker);
    auto* list = new QListWidget(page);
    for (int row = 0; row < 200; ++row)
        list->addItem(QStringLiteral("Row %1").arg(row));
    list->setFixedHeight(150);
    column->addWidget(list);
    column->addSpacing(900);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    window.resize(400, 300);
    WheelGuard::install(page);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    turnWheel(list->viewport(), -120);
    EXPECT_GT(list->verticalScrollBar()->value(), 0) << "the rows scroll under the wheel";

    scroll->verticalScrollBar()->setValue(0);
    turnWheel(picker, -120);
    EXPECT_EQ(picker->currentIndex(), 0) << "the picker under the pointer keeps its choice";
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the page scrolls instead";
}

} // namespace
