/*
 * Gives an inline editor Alt shortcuts for its transfer picker, cleared button and split lines.
 * The key functions are the one source of each combination, used by install() and available to
 * withKey() for help texts, so the two cannot drift apart.
 */
#include "editor/EditorAccessKeys.h"

#include "editor/ClearedButton.h"
#include "editor/DetailsPanel.h"
#include "editor/InlineEditor.h"
#include "editor/SplitEditor.h"
#include "editor/TransferPicker.h"

#include <QShortcut>

namespace vesmor::EditorAccessKeys {

namespace {

template<class Action> void add(InlineEditor& editor, const QKeySequence& key, Action action)
{
    // The editor is the parent and so deletes the shortcut with itself. Calling install() twice on
    // one editor would make every key ambiguous, and Qt then does not emit activated.
    auto* shortcut = new QShortcut(key, &editor);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &editor, action);
}

} // namespace

QKeySequence transfer()
{
    return QKeySequence(Qt::ALT | Qt::Key_R);
}

QKeySequence cleared()
{
    return QKeySequence(Qt::ALT | Qt::Key_L);
}

QKeySequence split()
{
    return QKeySequence(Qt::ALT | Qt::Key_I);
}

QString withKey(const QString& text, const QKeySequence& key)
{
    return text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

void install(InlineEditor& editor)
{
    add(editor, transfer(), [&editor] {
        TransferPicker* picker = editor.transferPicker();
        // A split transaction transfers per line, in the Splits tab.
        if (!picker->isEnabled())
            return;
        picker->setFocus(Qt::ShortcutFocusReason);
        picker->showPopup();
    });
    // The focus stays where the typing is: Return still saves.
    add(editor, cleared(), [&editor] { editor.clearedButton()->click(); });
    // The tab is changed before the focus is moved, because a field on a hidden page cannot take
    // it.
    add(editor, split(), [&editor] {
        editor.setTab(DetailsPanel::splits);
        editor.detailsPanel()->splitEditor()->focusFirstField();
    });
}

} // namespace vesmor::EditorAccessKeys
