/*
 * Filters key events for the whole application and turns certain Ctrl letters into register
 * commands. One key press can pass through twice: first as a shortcut override, which claims it
 * ahead of menu shortcuts, then as the key press that runs the command. Both go through the same
 * checks.
 */
#include "register/RegisterShortcuts.h"

#include "register/RegisterCommands.h"
#include "register/RegisterView.h"
#include "widgets/DialogMove.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vesmor {

namespace {

bool typingIn(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    // A combo box that only offers a list takes no text, so the keys still work there.
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return combo && combo->isEditable();
}

} // namespace

RegisterShortcuts::RegisterShortcuts(RegisterView& view)
    : QObject(&view)
    , view_(view)
{
}

void RegisterShortcuts::install()
{
    // Repeated calls to install or remove change nothing.
    if (installed_)
        return;
    qApp->installEventFilter(this);
    installed_ = true;
}

void RegisterShortcuts::remove()
{
    if (!installed_)
        return;
    qApp->removeEventFilter(this);
    installed_ = false;
}

int RegisterShortcuts::registerKey(QObject* watched, QEvent* event) const
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return 0;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat() || view_.editTarget())
        return 0;
    // Ctrl must be the sole modifier: Ctrl+Shift+C or a keypad key is left to others.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier
        || key->modifiers() & Qt::KeypadModifier)
        return 0;
    switch (key->key()) {
    case Qt::Key_N:
    case Qt::Key_C:
    case Qt::Key_P:
    case Qt::Key_D:
    case Qt::Key_T:
    case Qt::Key_A:
        break;
    default:
        return 0;
    }
    // Only keys typed in the register's own window, with no dialog over it and not into a field.
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees events of other windows and of objects that are not widgets; both are turned
    // away here.
    if (!widget || widget->window() != view_.window() || QApplication::activeModalWidget())
        return 0;
    if (const DialogHost* host = DialogHost::of(&view_); host && !host->stack().isEmpty())
        return 0;
    if (typingIn(QApplication::focusWidget()))
        return 0;
    return key->key();
}

bool RegisterShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    const int key = registerKey(watched, event);
    if (!key)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken from the menu bar only when the register will act on it.
        if (view_.commands().available(key))
            event->accept();
        // Accepting only claims the key; the event travels on, and the command waits for the key
        // press.
        return false;
    }
    // True ends the event here; false lets the focused widget have it.
    return view_.commands().shortcut(key);
}

} // namespace vesmor
