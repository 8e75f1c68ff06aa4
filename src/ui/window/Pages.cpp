/*
 * Turns a request for a page into a newly built view, wired to the window's store. Each call makes
 * another widget and passes no parent, so the caller must take ownership, as PageRouter does by
 * adding it to its stack. Nothing is kept here between calls.
 */
#include "window/Pages.h"

#include "budget/BudgetView.h"
#include "graphs/CustomGraphsPage.h"
#include "graphs/GraphsView.h"
#include "home/HomeDashboard.h"
#include "home/Insights.h"
#include "import/ImportCheckView.h"
#include "insights/InsightsView.h"
#include "pane/AccountPane.h"
#include "properties/HomeValueView.h"
#include "reports/ReportsPage.h"
#include "schedule/CalendarView.h"
#include "schedule/ScheduledView.h"
#include "store/AppStore.h"
#include "window/ContentView.h"
#include "window/PageMemory.h"

namespace vesmor::Pages {

QWidget* home(ContentView& window, const OnOpen& onOpen)
{
    return new HomeDashboard(window.store(), onOpen);
}

QWidget* accountPane(ContentView& window, std::optional<qint64> accountID)
{
    // The memory is looked up by window ID, so a pane works with the entry of the window it is in.
    return new AccountPane(window.store(), accountID, &PageMemory::forWindow(window.windowID()));
}

QWidget* budget(ContentView& window)
{
    return new BudgetView(window.store());
}

QWidget* calendar(ContentView& window, const OnOpen& onOpen)
{
    return new CalendarView(window.store(), onOpen);
}

QWidget* scheduled(ContentView& window, const OnOpen& onOpen)
{
    // The insights are passed as a function, not a value, so they are worked out from the store
    // when the view asks and not while the page is built.
    return new ScheduledView(
        window.store(), onOpen, [](AppStore& store) { return vesmor::insightsAtHand(store); });
}

QWidget* importCheck(ContentView& window)
{
    return new ImportCheckView(window.store());
}

QWidget* insights(ContentView& window, const OnOpen& onOpen)
{
    return new InsightsView(window.store(), onOpen);
}

QWidget* graph(ContentView& window, GraphKind kind)
{
    return new GraphsView(window.store(), kind);
}

QWidget* customGraphs(ContentView& window)
{
    return new CustomGraphsPage(window.store());
}

QWidget* reports(ContentView& window)
{
    return new ReportsPage(window.store());
}

QWidget* homeValue(ContentView& window)
{
    return new HomeValueView(window.store());
}

} // namespace vesmor::Pages
