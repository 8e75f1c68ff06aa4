/*
 * Keeps one memory object per window id in a process-wide registry and builds the text keys under
 * which page state is filed. An account page's key is the base for its tabs' scroll keys, while
 * other pages get theirs from the sidebar selection.
 */
#include "window/PageMemory.h"

#include "graphs/GraphKind.h"
#include "store/AppStore.h"

#include <map>
#include <memory>

namespace vesmor {

PageMemory& PageMemory::forWindow(const QUuid& windowID)
{
    // Entries are never removed, so the references handed out stay valid for the process.
    static std::map<QUuid, std::unique_ptr<PageMemory>> registry;
    // A reference to the map's own slot: a new id gets a null pointer here, and the assignment
    // below fills the registry itself.
    std::unique_ptr<PageMemory>& memory = registry[windowID];
    if (!memory)
        memory = std::make_unique<PageMemory>();
    return *memory;
}

QString PageMemory::accountPageKey(std::optional<qint64> accountID)
{
    if (!accountID)
        return QStringLiteral("acct-all");
    return QStringLiteral("acct-") + QString::number(*accountID);
}

QString PageMemory::tabScrollKey(const QString& pageKey, PaneTab tab)
{
    return pageKey + QLatin1Char('-') + PaneTabs::title(tab);
}

std::optional<QString> PageMemory::pageScrollKey(
    const AppStore& store, const std::optional<SidebarItem>& selection)
{
    if (!store.fileOpen() || store.accounts().isEmpty())
        return std::nullopt;
    const SidebarItem item = selection.value_or(SidebarItem::of(SidebarItem::Page::home));
    switch (item.page) {
    case SidebarItem::Page::account:
    case SidebarItem::Page::all:
    case SidebarItem::Page::calendar:
        return std::nullopt;
    case SidebarItem::Page::graph:
        // The title is part of the key, so graphs with different titles keep separate offsets.
        return QStringLiteral("page-graph(") + GraphKinds::title(item.graph) + QLatin1Char(')');
    default:
        return QStringLiteral("page-") + item.caseName();
    }
}

} // namespace vesmor
