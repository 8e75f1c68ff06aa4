#include "app/EditMenu.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <functional>
#include <type_traits>

namespace vesmor {

namespace {

enum class Command { undo, redo, cut, copy, paste, remove, selectAll };

// The text field the commands act on: the focus widget of the window, or the line inside a
// spin box or an editable pop-up list.
QWidget* textTarget(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        focus = window->focusWidget();
    if (!focus)
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(focus))
        return focus->findChild<QLineEdit*>();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus)
        || qobject_cast<QPlainTextEdit*>(focus))
        return focus;
    return nullptr;
}

bool clipboardHasText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

bool canRun(Command command, QLineEdit* line)
{
    const bool writable = !line->isReadOnly();
    // A password is never handed to the clipboard.
    const bool plain = line->echoMode() == QLineEdit::Normal;
    switch (command) {
    case Command::undo:
        return writable && line->isUndoAvailable();
    case Command::redo:
        return writable && line->isRedoAvailable();
    case Command::cut:
        return writable && plain && line->hasSelectedText();
    case Command::copy:
        return plain && line->hasSelectedText();
    case Command::paste:
        return writable && clipboardHasText();
    case Command::remove:
        return writable && line->hasSelectedText();
    case Command::selectAll:
        return !line->text().isEmpty();
    }
    return false;
}

// QTextEdit and QPlainTextEdit offer the same commands under the same names.
template<typename Edit> bool canRun(Command command, Edit* edit)
{
    const bool writable = !edit->isReadOnly();
    const bool selection = edit->textCursor().hasSelection();
    switch (command) {
    case Command::undo:
        return writable && edit->document()->isUndoAvailable();
    case Command::redo:
        return writable && edit->document()->isRedoAvailable();
    case Command::cut:
    case Command::remove:
        return writable && selection;
    case Command::copy:
        return selection;
    case Command::paste:
        return writable && edit->canPaste();
    case Command::selectAll:
        return !edit->document()->isEmpty();
    }
    return false;
}

// Line fields answer the same commands under the same names too, but for removing the selection.
template<typename Edit> void run(Command command, Edit* edit)
{
    switch (command) {
    case Command::undo:
        edit->undo();
        break;
    case Command::redo:
        edit->redo();
        break;
    case Command::cut:
        edit->cut();
        break;
    case Command::copy:
        edit->copy();
        break;
    case Command::paste:
        edit->paste();
        break;
    case Command::remove:
        if constexpr (std::is_same_v<Edit, QLineEdit>)
            edit->del();
        else
            edit->textCursor().removeSelectedText();
        break;
    case Command::selectAll:
        edit->selectAll();
        break;
    }
}

// Runs `command` on `target` when `perform`, else tells whether it could run.
bool dispatch(Command command, QWidget* target, bool perform)
{
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        if (perform)
            run(command, line);
        return canRun(command, line);
    }
    if (auto* edit = qobject_cast<QTextEdit*>(target)) {
        if (perform)
            run(command, edit);
        return canRun(command, edit);
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) {
        if (perform)
            run(command, edit);
        return canRun(command, edit);
    }
    return false;
}

} // namespace

void buildEditMenu(QMenu* menu, QWidget* window)
{
    struct Item {
        const char* title;
        QKeySequence::StandardKey keys;
        Command command;
    };
    const Item items[] = {
        {"&Undo", QKeySequence::Undo, Command::undo},
        {"&Redo", QKeySequence::Redo, Command::redo},
        {nullptr, QKeySequence::UnknownKey, Command::undo},
        {"Cu&t", QKeySequence::Cut, Command::cut},
        {"&Copy", QKeySequence::Copy, Command::copy},
        {"&Paste", QKeySequence::Paste, Command::paste},
        {"&Delete", QKeySequence::UnknownKey, Command::remove},
        {nullptr, QKeySequence::UnknownKey, Command::undo},
        {"Select &All", QKeySequence::SelectAll, Command::selectAll},
    };
    QList<std::pair<QAction*, Command>> commands;
    for (const Item& item : items) {
        if (!item.title) {
            menu->addSeparator();
            continue;
        }
        // The keys are shown only: the text field answers them itself, and a shortcut of the
        // window would take them from the register and the other views that copy and paste.
        QString title = QString::fromUtf8(item.title);
        const QKeySequence keys(item.keys);
        if (!keys.isEmpty())
            title += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(title);
        action->setMenuRole(QAction::NoRole);
        action->setEnabled(false);
        const Command command = item.command;
        QObject::connect(action, &QAction::triggered, menu, [window = QPointer<QWidget>(window), command] {
            if (window)
                dispatch(command, textTarget(window), true);
        });
        commands.append({action, command});
    }
    // Decided as the menu opens, from the field the user was typing in.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [window = QPointer<QWidget>(window), commands] {
        QWidget* target = window ? textTarget(window) : nullptr;
        for (const auto& [action, command] : commands)
            action->setEnabled(target && dispatch(command, target, false));
    });
}

} // namespace vesmor
