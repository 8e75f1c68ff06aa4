#include "window/Pages.h"

#include "import/ImportCheckView.h"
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
    if (!accountID)
        return new PlaceholderPage(QStringLiteral("All Transactions"));
    const std::optional<Account> account = window.store().account(*accountID);
    return new PlaceholderPage(account ? account->name : QStringLiteral("Account"));
}

QWidget* budget(ContentView&)
{
    return new PlaceholderPage(QStringLiteral("Budget"));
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

QWidget* graph(ContentView&, GraphKind kind)
{
    return new PlaceholderPage(GraphKinds::title(kind));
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
