/*
 * Gives the navigation value its equality, hash and page names. Equality and hash both look at the
 * payload of graph and account pages only and must change together, because QHash needs equal
 * items to hash alike.
 */
#include "window/SidebarItem.h"

#include <QHashFunctions>

namespace vesmor {

bool SidebarItem::operator==(const SidebarItem& other) const
{
    if (page != other.page)
        return false;
    if (page == Page::graph)
        return graph == other.graph;
    if (page == Page::account)
        return accountID == other.accountID;
    // Other pages ignore leftovers: two budget items with different account ids are equal.
    return true;
}

QString SidebarItem::caseName() const
{
    // PageMemory builds scroll keys from these names, so two pages sharing one would share their
    // offsets.
    switch (page) {
    case Page::home:
        return QStringLiteral("home");
    case Page::all:
        return QStringLiteral("all");
    case Page::budget:
        return QStringLiteral("budget");
    case Page::calendar:
        return QStringLiteral("calendar");
    case Page::scheduled:
        return QStringLiteral("scheduled");
    case Page::importCheck:
        return QStringLiteral("importCheck");
    case Page::insights:
        return QStringLiteral("insights");
    case Page::graph:
        return QStringLiteral("graph");
    case Page::customGraphs:
        return QStringLiteral("customGraphs");
    case Page::reports:
        return QStringLiteral("reports");
    case Page::homeValue:
        return QStringLiteral("homeValue");
    case Page::account:
        return QStringLiteral("account");
    }
    return {};
}

size_t qHash(const SidebarItem& item, size_t seed) noexcept
{
    // The page goes in first, so a graph and an account whose payloads have the same number still
    // feed different input to the hash.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, int(item.page));
    if (item.page == SidebarItem::Page::graph)
        seed = combine(seed, int(item.graph));
    if (item.page == SidebarItem::Page::account)
        seed = combine(seed, item.accountID);
    return seed;
}

} // namespace vesmor
