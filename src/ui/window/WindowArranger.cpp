/*
 * Computes equal tiles for a list of rectangles and applies them to the registered windows.
 * arrangedFrames is pure geometry; arrange feeds it the outer frames and uses each answer by
 * index, so windows, frames and targets must stay parallel.
 */
#include "window/WindowArranger.h"

#include "window/WindowRegistry.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <numeric>

namespace vesmor::WindowArranger {

QList<QRect> arrangedFrames(Layout layout, const QRect& area, const QList<QRect>& frames)
{
    const int n = int(frames.size());
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes, not frames, so each tile can be stored at its window's own place. Left edges
    // 500 and 0 give the order 1, 0: the second window gets the first tile.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return layout == Layout::stacked ? frames[a].top() < frames[b].top()
                                         : frames[a].left() < frames[b].left();
    });
    QList<QRect> result(n);
    // Must come before the divisions by n.
    if (n == 0)
        return result;
    for (int i = 0; i < n; ++i) {
        if (layout == Layout::stacked) {
            const int h = area.height() / n;
            result[order[i]] = QRect(area.left(), area.top() + h * i, area.width(), h);
        } else {
            // A width of 1000 for three windows gives 333 each, at 0, 333 and 666, with one pixel
            // left over.
            const int w = area.width() / n;
            result[order[i]] = QRect(area.left() + w * i, area.top(), w, area.height());
        }
    }
    return result;
}

void arrange(Layout layout)
{
    const QList<QWidget*> windows = WindowRegistry::shared().windows();
    if (windows.size() < 2)
        return;
    QScreen* screen = nullptr;
    if (QWidget* active = QApplication::activeWindow())
        screen = active->screen();
    if (!screen)
        screen = windows.first()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QList<QRect> frames;
    for (QWidget* window : windows)
        frames << window->frameGeometry();
    const QList<QRect> targets = arrangedFrames(layout, screen->availableGeometry(), frames);
    for (int i = 0; i < windows.size(); ++i) {
        QWidget* window = windows[i];
        if (window->isMaximized() || window->isFullScreen())
            window->showNormal();
        // The targets are outer frames; the window's own geometry leaves out its title bar
        // and borders.
        const QRect frame = window->frameGeometry();
        // Measured after showNormal, as a maximized or full-screen window can have other borders.
        // A frame top of 100 and an inner top of 130 make a top margin of 30.
        const QRect inner = window->geometry();
        const QMargins decoration(inner.left() - frame.left(), inner.top() - frame.top(),
            frame.right() - inner.right(), frame.bottom() - inner.bottom());
        window->setGeometry(targets[i].marginsRemoved(decoration));
    }
}

} // namespace vesmor::WindowArranger
