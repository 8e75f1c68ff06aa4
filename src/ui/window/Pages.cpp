#include "window/Pages.h"

#include "budget/BudgetView.h"
#include "graphs/GraphsView.h"
#include "import/ImportCheckView.h"
#include "register/RegisterPage.h"
#include "schedule/ScheduledView.h"
#include "store/AppStore.h"
#include "window/ContentView.h"
#include "window/PlaceholderPage.h"

namespace vesmor::Pages {

QWidget* home(ContentView&, const OnOpen&)
{
    return new PlaceholderPage(QStringLiteral("Home"));
}

QWidget* accountPane(ContentView& window, std::optional<qint64> accountID)
{
    return new RegisterPage(window.store(), accountID);
}

QWidget* budget(ContentView& window)
{
    return new BudgetView(window.store());
}

QWidget* calendar(ContentView&, const OnOpen&)
{
    return new PlaceholderPage(QStringLiteral("Calendar"));
}

QWidget* scheduled(ContentView& window, const OnOpen& onOpen)
{
    return new ScheduledView(window.store(), onOpen);
}

QWidget* importCheck(ContentView& window)
{
    return new ImportCheckView(window.store());
}

QWidget* insights(ContentView&, const OnOpen&)
{
    return new PlaceholderPage(QStringLiteral("Insights"));
}

QWidget* graph(ContentView& window, GraphKind kind)
{
    return new GraphsView(window.store(), kind);
}

QWidget* customGraphs(ContentView&)
{
    return new PlaceholderPage(QStringLiteral("Custom Graphs"));
}

QWidget* reports(ContentView&)
{
    return new PlaceholderPage(QStringLiteral("Reports"));
}

QWidget* homeValue(ContentView&)
{
    return new PlaceholderPage(QStringLiteral("Properties"));
}

} // namespace vesmor::Pages
