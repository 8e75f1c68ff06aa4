#pragma once

#include "core/Models.h"
#include "home/CardAccent.h"
#include "home/Insight.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

class QWidget;

namespace vesmor {

class DashCard;
struct BudgetResult;
struct HomeStats;
struct RatioRow;
struct Reminder;

// The cards of the Home page, each built afresh from the page's figures.
namespace HomeCards {

// The first this many reminders are listed; the rest are counted below them.
inline constexpr int remindersShown = 15;

// A group of accounts with their balances and total; a click on a row opens the account.
DashCard* accountCard(const QString& title, CardAccent accent, const QList<Account>& accounts,
    const std::function<void(qint64)>& openAccount);
// Nothing when the sum is too large to hold.
DashCard* netWorthCard(const std::optional<qint64>& netWorth);
DashCard* remindersCard(const QList<Reminder>& upcoming);
// The cards of the year's figures take nothing while they are read beside the window: each then
// shows its title over a moving bar.
DashCard* yearToDateCard(const std::optional<HomeStats>& stats);
DashCard* incomeCard(const std::optional<HomeStats>& stats);
// The whole card opens the Insights page.
// Nothing for `summary` while the insights are read: the card then shows no finding yet.
QWidget* insightsCard(
    const std::optional<InsightSummary>& summary, const std::function<void()>& openInsights);
// Nothing without a result with sections; the whole card opens the Budget page.
QWidget* budgetCard(const std::optional<BudgetResult>& result, const std::function<void()>& openBudget);
DashCard* recentCard(const QList<Txn>& recent, const std::function<void(const Txn&)>& openTxn);
DashCard* debtCard(const QList<Account>& cards, const QHash<qint64, qint64>& limits);
DashCard* ratiosCard(const std::optional<QList<RatioRow>>& rows);

} // namespace HomeCards

} // namespace vesmor
