/*
 * Gathers the page's figures into one HomeData in two steps, which loadHome runs back to back. The
 * first step starts a fresh object with the statistics and the size flag; the second fills the
 * remaining fields of that same object and leaves those two alone.
 */
#include "home/HomeLoad.h"

#include "budget/BudgetMonth.h"
#include "budget/BudgetPlanLoad.h"
#include "core/DateUtil.h"
#include "core/UserError.h"
#include "database/RangedFold.h"
#include "home/HomeAccounts.h"
#include "home/Insights.h"
#include "home/RecentlyEntered.h"
#include "store/AppStore.h"

namespace vesmor {

QDate reminderHorizon()
{
    const QDate today = DateUtil::today();
    const QDate horizon = today.addDays(14);
    // Adding days near the end of the date range can give an invalid date; today then serves as
    // the horizon.
    return horizon.isValid() ? horizon : today;
}

HomeData loadHomeFigures(AppStore& store)
{
    HomeData data;
    data.stats = homeStatsAtHand(store);
    try {
        // The same measure that sends the figures beside the window.
        data.large = store.db() && worthReaders(*store.db(), "transactions");
    } catch (const UserError&) {
        // A failed measurement counts as a small book, so loading goes on.
        data.large = false;
    }
    return data;
}

void loadHomeRest(AppStore& store, HomeData& data)
{
    data.insights = insightSummaryAtHand(store);
    // Cleared first, so a plan without items leaves no budget behind from an earlier load.
    data.budget.reset();
    const BudgetPlan plan = loadBudgetPlan(store);
    if (!plan.items.isEmpty())
        data.budget = budgetResult(store, plan, BudgetMonth::current());
    data.recent = recentlyEntered(store, 5);
    data.upcoming = reminders(store, std::nullopt, reminderHorizon());
    data.limits = creditLimits(store);
}

HomeData loadHome(AppStore& store)
{
    HomeData data = loadHomeFigures(store);
    loadHomeRest(store, data);
    return data;
}

} // namespace vesmor
