#pragma once

#include <QKeySequence>

namespace vesmor {

class InlineEditor;

// Keys that reach the editor's controls that stand outside the Tab cycle of its row, so that a
// transfer, a cleared mark and split lines need no mouse. The letters avoid those of the menu
// bar (File, Edit, Theme, Window, Help) and of the editor's buttons (Cancel, Save, Clear all
// splits, Edit details): a letter claimed twice would do nothing at all.
namespace EditorAccessKeys {

// Opens the Transfer picker's list.
QKeySequence transfer();
// Marks the transaction cleared, or not cleared again, as a click on Clr does.
QKeySequence cleared();
// Opens the Splits tab with the focus on its first field.
QKeySequence split();

// The keys work while the focus is anywhere inside the editor.
void install(InlineEditor& editor);

// "Name (Alt+R)": a control's help text with the key that reaches it.
QString withKey(const QString& text, const QKeySequence& key);

} // namespace EditorAccessKeys

} // namespace vesmor
