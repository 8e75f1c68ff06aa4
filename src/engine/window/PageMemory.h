#pragma once

#include "accounts/PaneTab.h"
#include "window/SidebarItem.h"

#include <QHash>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace vesmor {

class AppStore;

// How one main window left its pages: the open tab, search text and chart drill-down of each
// account page, and the scroll offsets of every page, by page key. Lives as long as the process
// (never on disk), and after its window closes too; changes redraw nothing. Main thread only.
class PageMemory {
public:
    // The memory of the window with this id, made empty on the first request; the same object
    // for every later request with that id.
    static PageMemory& forWindow(const QUuid& windowID);

    PageMemory() = default;
    PageMemory(const PageMemory&) = delete;
    PageMemory& operator=(const PageMemory&) = delete;

    QHash<QString, PaneTab> tabs;
    QHash<QString, QString> searches;
    QHash<QString, QStringList> chartPaths;
    // By scroll key, then by the index of the scroll view under the probe: the visible area's
    // top-left corner in the scrolled content.
    QHash<QString, QHash<int, QPointF>> scroll;

    // "acct-all" for all accounts, "acct-42" for the account with id 42.
    static QString accountPageKey(std::optional<qint64> accountID);
    // Each tab of an account page scrolls on its own: "acct-42-Transactions".
    static QString tabScrollKey(const QString& pageKey, PaneTab tab);
    // The scroll key of the page a window shows ("page-budget", "page-graph(Net Worth)"); nothing
    // without a file with accounts, and for the account pages and the calendar, which keep their
    // own positions. No selection counts as home.
    static std::optional<QString> pageScrollKey(
        const AppStore& store, const std::optional<SidebarItem>& selection);
};

} // namespace vesmor
