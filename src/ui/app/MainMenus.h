#pragma once

class QMenu;

namespace vesmor {

class ContentView;
class OrvandelApp;

// Gives a main window its menu bar: File, Edit, Theme, Window and Help. The items follow the open
// file: those that need one are disabled without it, and the password items follow whether it
// is protected.
void installMenus(ContentView& window, OrvandelApp& app);

// Fills the Theme menu from the theme store as it is now.
void buildThemeMenu(QMenu* menu, OrvandelApp& app);

} // namespace vesmor
