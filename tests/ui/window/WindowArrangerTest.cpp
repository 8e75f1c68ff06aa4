/*
 * Checks window arranging at two levels: the frame arithmetic on plain rectangles, and the live
 * path from registered widgets to their geometry on screen. The arithmetic tests need no windows,
 * as they pass the area and frames in directly. The others share one process-wide registry, so a
 * window left over from one test would upset the next.
 */
#include "window/WindowArranger.h"
#include "window/WindowRegistry.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vesmor;
using WindowArranger::Layout;

namespace {

TEST(WindowArrangerTest, ThreeWindowsStackedShareTheHeightTopToBottom)
{
    const QRect area(100, 50, 1200, 1000);
    // Listed out of screen order: the highest window goes first.
    const QList<QRect> frames {QRect(10, 400, 500, 300), QRect(20, 100, 500, 300), QRect(30, 700, 500, 300)};
    const QList<QRect> placed = WindowArranger::arrangedFrames(Layout::stacked, area, frames);
    // Results come back in input order, not screen order: the frame at y 400 is listed first but
    // gets the middle slot, at 50 + 333.
    EXPECT_EQ(placed,
        QList<QRect>(
            {QRect(100, 50 + 333, 1200, 333), QRect(100, 50, 1200, 333), QRect(100, 50 + 666, 1200, 333)}));
    // 1000 / 3 rounds down to 333, so three slots cover 999 of the 1000 rows.
    EXPECT_EQ(placed[2].bottom(), 50 + 998) << "the bottom point row stays free";
}

TEST(WindowArrangerTest, SideBySideKeepsTheGivenOrderForEqualLeftEdges)
{
    const QRect area(0, 0, 1000, 700);
    // The two frames at x 50 tie and take slots 0 and 333 as listed; the one at 300 goes last.
    const QList<QRect> frames {QRect(300, 0, 400, 400), QRect(50, 10, 400, 400), QRect(50, 90, 400, 400)};
    const QList<QRect> placed = WindowArranger::arrangedFrames(Layout::sideBySide, area, frames);
    EXPECT_EQ(
        placed, QList<QRect>({QRect(666, 0, 333, 700), QRect(0, 0, 333, 700), QRect(333, 0, 333, 700)}));
}

TEST(WindowArrangerTest, RegistryListsOnlyMainWindowsOnScreen)
{
    auto shown = std::make_unique<QWidget>();
    auto minimised = std::make_unique<QWidget>();
    auto hidden = std::make_unique<QWidget>();
    auto gone = std::make_unique<QWidget>();
    QWidget stranger;
    WindowRegistry& registry = WindowRegistry::shared();
    // `shown` is added twice, yet must be listed once.
    for (QWidget* window : {shown.get(), minimised.get(), hidden.get(), gone.get(), shown.get()})
        registry.add(window);
    shown->show();
    minimised->show();
    minimised->showMinimized();
    gone->show();
    // Destroying a registered window must drop it from both lists.
    gone.reset();

    EXPECT_EQ(registry.windows(), QList<QWidget*>({shown.get()}));
    EXPECT_EQ(registry.allWindows(), QList<QWidget*>({shown.get(), minimised.get(), hidden.get()}));
    EXPECT_TRUE(registry.isVesmorWindow(hidden.get()));
    EXPECT_FALSE(registry.isVesmorWindow(&stranger));
}

TEST(WindowArrangerTest, OneWindowOnScreenIsLeftWhereItIs)
{
    QWidget only;
    WindowRegistry::shared().add(&only);
    only.setGeometry(120, 130, 500, 400);
    only.show();
    // The window system may still move a window while showing it, so the geometry is read only
    // after exposure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&only));
    const QRect before = only.geometry();
    WindowArranger::arrange(Layout::sideBySide);
    EXPECT_EQ(only.geometry(), before);
}

} // namespace
