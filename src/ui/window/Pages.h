#pragma once

#include "graphs/GraphKind.h"
#include "window/SidebarItem.h"

#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;

namespace vesmor {

class ContentView;

// The pages of the main window's page column, one maker per page. Pages that navigate on
// their own get `onOpen`, which sets the window's selection. Each maker is the one place where
// its page's view is chosen.
namespace Pages {

using OnOpen = std::function<void(const SidebarItem&)>;

QWidget* home(ContentView& window, const OnOpen& onOpen);
// One account's page, or the register of all accounts for no id.
QWidget* accountPane(ContentView& window, std::optional<qint64> accountID);
QWidget* budget(ContentView& window);
QWidget* calendar(ContentView& window, const OnOpen& onOpen);
QWidget* scheduled(ContentView& window, const OnOpen& onOpen);
QWidget* importCheck(ContentView& window);
QWidget* insights(ContentView& window, const OnOpen& onOpen);
QWidget* graph(ContentView& window, GraphKind kind);
QWidget* customGraphs(ContentView& window);
QWidget* reports(ContentView& window);
QWidget* homeValue(ContentView& window);

} // namespace Pages

} // namespace vesmor
