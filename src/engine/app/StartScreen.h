#pragma once

#include "core/Models.h"
#include "window/SidebarItem.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;
class ThemeStore;

// The page a window shows when a data file first comes on screen in a run of the program, and
// the memory of the page the user last looked at. Pages are kept in the preferences as short
// codes: "home", "budget", "graph:Net Worth", "account:Checking" and so on. Accounts are named,
// not numbered, so a code survives a rebuild of the file that renumbers its accounts.
namespace StartScreen {

// Preference keys: the chosen start page ("last" opens the page named by lastScreenKey) and
// the page last selected in any window.
inline constexpr const char* startScreenKey = "startScreen";
inline constexpr const char* lastScreenKey = "lastScreen";

// The code of a page; nothing for an account that is not in the list.
std::optional<QString> code(const SidebarItem& item, const QList<Account>& accounts);
// The page a code names, comparing exactly (case matters, nothing trimmed); nothing for an
// unknown code, a graph title or account name that matches none, and for "last".
std::optional<SidebarItem> item(const QString& code, const QList<Account>& accounts);
// The start page the preferences choose; nothing when its code names no page of this file.
std::optional<SidebarItem> resolve(const QList<Account>& accounts);

} // namespace StartScreen

// The start page for a window whose selection is `current`, the first time in this run that a
// data file with accounts is on screen: the page to select, or nothing when the window should
// keep what it shows. Marks the start page applied (also when its code names nothing) so that
// later files and windows keep their own pages. Call it when the window is first shown, when a
// file opens or closes, and when the number of accounts changes.
std::optional<SidebarItem> startSelection(AppStore& store, const std::optional<SidebarItem>& current);

// Remembers a new selection of any window (not a window's first one): for new windows in the
// theme store, and its code as the "last screen". Nothing clears the last screen.
void recordSelection(AppStore& store, ThemeStore& themes, const std::optional<SidebarItem>& selection);
void recordSelection(AppStore& store, const std::optional<SidebarItem>& selection);

// The page last selected in any window during this run, which a new window starts on; home
// when nothing has been selected yet.
SidebarItem initialSelection(const ThemeStore& themes);
SidebarItem initialSelection();

} // namespace vesmor
