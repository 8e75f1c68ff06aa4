#pragma once

#include "accounts/PaneTab.h"
#include "core/Models.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// What an account page offers and shows around its register, decided from the store's loaded
// accounts each time the page is drawn, so that names, kinds and balances follow every change.
namespace AccountPaneRules {

// The tabs of the page in tab-bar order: Balance History only for a known valuation account.
QList<PaneTab> offeredTabs(const AppStore& store, std::optional<qint64> accountID);

// The tab a page opens on when its window remembers none: a valuation account without
// transactions has nothing in its register yet, so it opens on its balance history.
std::optional<PaneTab> firstTab(const std::optional<Account>& account);

// What is left to pay (a debt) or to spend (a card or line of credit with a limit).
struct Remaining {
    QString title;
    std::optional<qint64> cents = 0; // nothing when past what amounts hold

    bool operator==(const Remaining&) const = default;
};
// `limitCents` is the account's credit limit, read only for the kinds that have one.
std::optional<Remaining> remaining(const Account& account, qint64 limitCents);
// The same, reading the limit from the data file when the kind has one.
std::optional<Remaining> remaining(AppStore& store, const Account& account);

} // namespace AccountPaneRules

} // namespace vesmor
