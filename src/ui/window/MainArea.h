#pragma once

class QWidget;

namespace vesmor {

class ContentView;

// Builds a main window's content: the sidebar column, its resize handle and the page column,
// plus the window's toolbar and its own dialogs.
QWidget* createMainArea(ContentView& window);

} // namespace vesmor
