/*
 * Maps each return target to its texts, its page and the account marker held in the store, and
 * decides which targets apply to a selection. The markers live in the store alone; the lookups
 * read them through account(), and clearOnNavigation is the one function here that writes them. A
 * new target needs an entry in all() and a case in each switch, and a decision on when navigation
 * clears it.
 */
#include "window/ReturnTargets.h"

#include "store/AppStore.h"

namespace vesmor::ReturnTargets {

namespace {

// No selection counts as no match, so clearing the selection also drops the markers tested with
// this.
bool isAccount(const std::optional<SidebarItem>& selection, qint64 id)
{
    return selection && selection->page == SidebarItem::Page::account && selection->accountID == id;
}

} // namespace

// This order carries through naming() and shownFor() to their callers. The list is built on the
// first call and shared afterwards, so the reference stays valid.
const QList<ReturnTarget>& all()
{
    static const QList<ReturnTarget> targets
        = {ReturnTarget::home, ReturnTarget::scheduled, ReturnTarget::calendar, ReturnTarget::insights};
    return targets;
}

QString backLabel(ReturnTarget target)
{
    switch (target) {
    case ReturnTarget::home:
        return QStringLiteral("Back to Home");
    case ReturnTarget::scheduled:
        return QStringLiteral("Back to Scheduled");
    case ReturnTarget::calendar:
        return QStringLiteral("Back to Calendar");
    case ReturnTarget::insights:
        return QStringLiteral("Back to Insights");
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return {};
}

QString tooltip(ReturnTarget target)
{
    switch (target) {
    case ReturnTarget::home:
        return QStringLiteral("Return to the Home page (Ctrl+[)");
    case ReturnTarget::scheduled:
        return QStringLiteral("Return to the Scheduled Transactions page (Ctrl+[)");
    case ReturnTarget::calendar:
        return QStringLiteral("Return to the Calendar (Ctrl+[)");
    case ReturnTarget::insights:
        return QStringLiteral("Return to the Insights page, at the insight you were looking at (Ctrl+[)");
    }
    return {};
}

SidebarItem page(ReturnTarget target)
{
    switch (target) {
    case ReturnTarget::home:
        return SidebarItem::of(SidebarItem::Page::home);
    case ReturnTarget::scheduled:
        return SidebarItem::of(SidebarItem::Page::scheduled);
    case ReturnTarget::calendar:
        return SidebarItem::of(SidebarItem::Page::calendar);
    case ReturnTarget::insights:
        return SidebarItem::of(SidebarItem::Page::insights);
    }
    return SidebarItem::of(SidebarItem::Page::home);
}

std::optional<qint64> account(const AppStore& store, ReturnTarget target)
{
    switch (target) {
    case ReturnTarget::home:
        return store.homeReturnAccount();
    case ReturnTarget::scheduled:
        return store.scheduledReturnAccount();
    case ReturnTarget::calendar:
        return store.calendarReturnAccount();
    case ReturnTarget::insights:
        if (store.insightsReturn())
            return store.insightsReturn()->accountID;
        return std::nullopt;
    }
    return std::nullopt;
}

QList<ReturnTarget> naming(const AppStore& store, qint64 accountID)
{
    QList<ReturnTarget> targets;
    for (ReturnTarget target : all()) {
        // An unset target yields an empty optional, which equals no id, so it drops out without a
        // test of its own. With home set to 7 and scheduled to 9, account 7 gives just home.
        if (account(store, target) == accountID)
            targets << target;
    }
    return targets;
}

QList<ReturnTarget> shownFor(const AppStore& store, const std::optional<SidebarItem>& selection)
{
    // The account id is read only once the page is known to be an account; any other page has no
    // way back.
    if (!selection || selection->page != SidebarItem::Page::account)
        return {};
    return naming(store, selection->accountID);
}

void clearOnNavigation(AppStore& store, const std::optional<SidebarItem>& selection)
{
    if (const auto& insights = store.insightsReturn()) {
        const bool insightsPage = selection && selection->page == SidebarItem::Page::insights;
        // With a marker for account 7, selecting the insights page or account 7 keeps it, while
        // account 9, Home or no selection clears it.
        if (!insightsPage && !isAccount(selection, insights->accountID))
            store.setInsightsReturn(std::nullopt);
    }
    // Unlike the insights marker, this one is dropped on arrival at its own page too, since Home
    // is not the named account.
    if (const auto home = store.homeReturnAccount(); home && !isAccount(selection, *home))
        store.setHomeReturnAccount(std::nullopt);
    if (const auto scheduled = store.scheduledReturnAccount(); scheduled && !isAccount(selection, *scheduled))
        store.setScheduledReturnAccount(std::nullopt);
}

} // namespace vesmor::ReturnTargets
