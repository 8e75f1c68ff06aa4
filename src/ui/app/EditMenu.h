#pragma once

class QMenu;
class QWidget;

namespace vesmor {

// The Edit menu of a main window: Undo, Redo, Cut, Copy, Paste, Delete and Select All for the
// text field that has the keyboard focus in `window`. The items show their usual keys, which
// the text fields answer themselves; without a text field in focus, or with nothing to do,
// they are disabled.
void buildEditMenu(QMenu* menu, QWidget* window);

} // namespace vesmor
