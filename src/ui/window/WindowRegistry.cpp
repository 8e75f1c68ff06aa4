/*
 * Holds the main windows as guarded pointers in the order they were added. A deleted window leaves
 * a null entry, which add and allWindows clear away when they next run; windows_ is mutable so
 * that const queries can do this.
 */
#include "window/WindowRegistry.h"

namespace vesmor {

WindowRegistry& WindowRegistry::shared()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::prune() const
{
    windows_.removeIf([](const QPointer<QWidget>& window) { return window.isNull(); });
}

void WindowRegistry::add(QWidget* window)
{
    prune();
    // The second test also keeps windowGone from being connected, and so sent, twice for one
    // window.
    if (!window || isVesmorWindow(window))
        return;
    windows_.append(window);
    // Queued, so that whoever reacts sees the registry without the window.
    connect(window, &QObject::destroyed, this, &WindowRegistry::windowGone, Qt::QueuedConnection);
}

QList<QWidget*> WindowRegistry::windows() const
{
    QList<QWidget*> shown;
    for (QWidget* window : allWindows()) {
        // Qt counts a minimised window as visible, hence the second test.
        if (window->isVisible() && !window->isMinimized())
            shown << window;
    }
    return shown;
}

QList<QWidget*> WindowRegistry::allWindows() const
{
    prune();
    QList<QWidget*> all;
    for (const QPointer<QWidget>& window : windows_)
        all << window.data();
    return all;
}

bool WindowRegistry::isVesmorWindow(const QWidget* window) const
{
    for (const QPointer<QWidget>& entry : windows_) {
        if (entry.data() == window)
            return true;
    }
    return false;
}

} // namespace vesmor
