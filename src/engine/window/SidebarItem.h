#pragma once

#include "graphs/GraphKind.h"

#include <QMetaType>
#include <QString>

namespace vesmor {

// The main window's navigation value: which page a window shows. No value (std::nullopt)
// stands for the home page.
struct SidebarItem {
    enum class Page {
        home,
        all,
        budget,
        calendar,
        scheduled,
        importCheck,
        insights,
        graph,
        customGraphs,
        reports,
        homeValue,
        account
    };

    Page page = Page::home;
    GraphKind graph = GraphKind::accountBalance; // only for Page::graph
    qint64 accountID = 0; // only for Page::account

    static SidebarItem of(Page page) { return SidebarItem {page, GraphKind::accountBalance, 0}; }
    static SidebarItem graphOf(GraphKind kind) { return SidebarItem {Page::graph, kind, 0}; }
    static SidebarItem accountOf(qint64 id)
    {
        return SidebarItem {Page::account, GraphKind::accountBalance, id};
    }

    // Same page and the same payload; the payload of other pages plays no part.
    bool operator==(const SidebarItem& other) const;

    // The case's name ("home", "graph", "account"…), as page keys use it.
    QString caseName() const;
};

size_t qHash(const SidebarItem& item, size_t seed = 0) noexcept;

} // namespace vesmor

Q_DECLARE_METATYPE(vesmor::SidebarItem)
