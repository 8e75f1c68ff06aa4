#pragma once

#include <QKeySequence>

class QWidget;

namespace vesmor {

class OrvandelApp;

// The keys of a window of the program that has no menu bar of its own (Settings, About).
namespace AppShortcuts {

// Escape and Ctrl+W close `window`; any other key it leaves unused runs the menu command that
// answers it in the front main window (Ctrl+Q, Ctrl+, …), as though that window had the focus.
void install(QWidget* window, OrvandelApp& app);

// Runs the enabled menu command of the front main window whose shortcut is `keys`. Without a
// main window only quitting answers. False when no command answers.
bool trigger(const QKeySequence& keys, OrvandelApp& app);

} // namespace AppShortcuts

} // namespace vesmor
