#pragma once

#include "core/AccountKind.h"
#include "core/Models.h"
#include "graphs/GraphRange.h"
#include "graphs/GraphSeries.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// The two graphs drawn as balance lines: ticked accounts, or net worth with assets and debts.
enum class BalanceGraphMode { accounts, netWorth };

// What the balance graph page asks for.
struct BalanceGraphRequest {
    BalanceGraphMode mode = BalanceGraphMode::accounts;
    GraphRange range = GraphRange::fiveYears;
    bool combine = true; // accounts mode: one summed line instead of one per account
    QSet<QString> selectedNames; // accounts mode: ticked by name, so a renamed account drops out
};

// The lines of one request and the dates they were sampled at.
struct BalanceGraphData {
    QList<QDate> dates;
    QList<GraphSeries> series;

    // Whether any line has a point to draw.
    bool hasPoints() const;
};

namespace BalanceGraph {

// Credit cards, lines of credit, liabilities and loans; everything else counts as an asset.
bool isDebt(AccountKind kind);

// The page's data identity: mode, range, combine, the names in code-point order and the
// revision, joined by "|" ("accounts|5Y|true|Checking,Savings|17").
QString reloadKey(const BalanceGraphRequest& request, int revision);

// The lines the request draws: net worth, assets and debts (negative, as owed); one line per ticked
// account without its dates before a first value; or their sum, starting at the first date any
// of them has a value. Nothing when no account is chosen.
BalanceGraphData build(const AppStore& store, const BalanceGraphRequest& request);
// As build, but nothing while the balances of a big book are read beside the window
// (balanceTableAtHand).
std::optional<BalanceGraphData> buildAtHand(const AppStore& store, const BalanceGraphRequest& request);

// The sample date closest to `moment`; the earlier one on a tie; nothing without dates.
std::optional<QDate> nearest(const QList<QDate>& dates, const QDateTime& moment);

// The accounts the picker lists under a group, hidden ones too: by kind in the kinds' order, then
// by lower-cased name.
QList<Account> pickerAccounts(const QList<Account>& accounts, AccountGroup group);

// "+12.5%", or "—" when there is no percentage.
QString percentText(const std::optional<double>& percent);

} // namespace BalanceGraph

} // namespace vesmor
