#pragma once

#include "budget/BudgetResult.h"
#include "core/Models.h"
#include "home/HomeStats.h"
#include "home/Insight.h"
#include "home/Reminders.h"

#include <QHash>
#include <QList>

#include <optional>

namespace vesmor {

class AppStore;

// Everything the Home page's cards show apart from the account lists and the small calendar,
// read in one go after each committed change.
struct HomeData {
    std::optional<HomeStats> stats; // nothing while they are read beside the window
    std::optional<InsightSummary> insights; // nothing while they are read beside the window
    std::optional<BudgetResult> budget; // this month's, when the plan has items
    QList<Txn> recent; // the five entered last
    QList<Reminder> upcoming; // every outstanding occurrence up to two weeks ahead
    QHash<qint64, qint64> limits; // credit limits of the card accounts
    // A book of so many transactions that its page is best put together a part at a time.
    bool large = false;
};

// The days reminders are listed up to: the start of today plus 14 days.
QDate reminderHorizon();

HomeData loadHome(AppStore& store);
// The same in two parts, which a big book's page reads on two turns of the events: the year's
// figures and whether the book is big, then the rest, which only the right column shows.
HomeData loadHomeFigures(AppStore& store);
void loadHomeRest(AppStore& store, HomeData& data);

} // namespace vesmor
