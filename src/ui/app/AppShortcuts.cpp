/*
 * Gives windows without a menu bar their keys by borrowing the menu commands of a main window.
 * install() sets shortcuts that close the window and attaches a relay, which passes other unused
 * key presses to trigger(). That looks up the key in the front main window's menus and runs the
 * command found there.
 */
#include "app/AppShortcuts.h"

#include "app/OrvandelApp.h"
#include "store/AppStore.h"
#include "window/ContentView.h"
#include "window/WindowRegistry.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace vesmor {

namespace {

// The commands that act on the window they are given in: Ctrl+W closes the window that has the
// keys, and minimising belongs to a main window.
const QKeySequence closeKeys(Qt::CTRL | Qt::Key_W);
const QKeySequence minimizeKeys(Qt::CTRL | Qt::Key_M);
const QKeySequence quitKeys(Qt::CTRL | Qt::Key_Q);

// Prefers the window the store calls active; when none matches, the first main window in the
// registry serves, and null means there is none.
ContentView* frontMainWindow(const AppStore& store)
{
    ContentView* first = nullptr;
    for (QWidget* window : WindowRegistry::shared().windows()) {
        auto* view = qobject_cast<ContentView*>(window);
        if (!view)
            continue;
        if (view->windowID() == store.activeWindowID())
            return view;
        if (!first)
            first = view;
    }
    return first;
}

// Searches depth first through submenus, and the first match wins even if it is disabled;
// trigger() checks that afterwards.
QAction* commandFor(const QList<QAction*>& actions, const QKeySequence& keys)
{
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu()) {
            if (QAction* found = commandFor(menu->actions(), keys))
                return found;
        } else if (action->shortcuts().contains(keys)) {
            return action;
        }
    }
    return nullptr;
}

// Hands the keys a window leaves unused to the program's menu commands.
class ShortcutRelay : public QObject {
public:
    ShortcutRelay(QWidget* window, OrvandelApp& app)
        : QObject(window)
        , window_(window)
        , app_(app)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::KeyPress)
            return false;
        auto* press = static_cast<QKeyEvent*>(event);
        const QKeySequence keys(press->keyCombination());
        // Passed on, these keys would close or minimise the front main window instead of this one.
        if (keys == closeKeys || keys == minimizeKeys)
            return false;
        // True stops the key here; false lets the window handle it as usual.
        return AppShortcuts::trigger(keys, app_);
    }

private:
    QWidget* window_;
    OrvandelApp& app_;
};

} // namespace

void AppShortcuts::install(QWidget* window, OrvandelApp& app)
{
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), closeKeys}) {
        auto* shortcut = new QShortcut(keys, window);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
    // The relay is a child of the window and is deleted with it.
    new ShortcutRelay(window, app);
}

bool AppShortcuts::trigger(const QKeySequence& keys, OrvandelApp& app)
{
    ContentView* front = frontMainWindow(app.store());
    if (!front) {
        if (keys != quitKeys)
            return false;
        app.requestQuit();
        return true;
    }
    QAction* command = commandFor(front->menuBar()->actions(), keys);
    if (!command || !command->isEnabled())
        return false;
    command->trigger();
    return true;
}

} // namespace vesmor
