/*
 * Works out from an account's kind, transaction count and balance which tabs its page offers,
 * which one opens first and what remaining figure it shows. The remaining() that takes the store
 * only fetches the limit and passes it on, so the arithmetic stays in one place.
 */
#include "accounts/AccountPaneRules.h"

#include "accounts/AccountManagement.h"
#include "core/AccountKindGroups.h"
#include "core/Money.h"
#include "store/AppStore.h"

namespace vesmor::AccountPaneRules {

QList<PaneTab> offeredTabs(const AppStore& store, std::optional<qint64> accountID)
{
    const std::optional<Account> account = accountID ? store.account(*accountID) : std::nullopt;
    const bool valuation = account && AccountKinds::isValuation(account->kind);
    QList<PaneTab> tabs;
    for (PaneTab tab : PaneTabs::all()) {
        // An id the store does not find leaves `valuation` false, so that page still gets the
        // other tabs.
        if (tab != PaneTab::balances || valuation)
            tabs.append(tab);
    }
    return tabs;
}

std::optional<PaneTab> firstTab(const std::optional<Account>& account)
{
    if (account && AccountKinds::isValuation(account->kind) && account->txnCount == 0)
        return PaneTab::balances;
    return std::nullopt;
}

std::optional<Remaining> remaining(const Account& account, qint64 limitCents)
{
    // Balances of -125000 and 125000 both give 125000.
    if (AccountKinds::isDebt(account.kind)) {
        // A loan may be stored either way round; what is left is its size.
        const std::optional<qint64> magnitude
            = account.balanceCents < 0 ? Money::difference(0, account.balanceCents) : account.balanceCents;
        return Remaining {QStringLiteral("Remaining Balance"), magnitude};
    }
    if (AccountKinds::hasCreditLimit(account.kind)) {
        // A limit of 500000 with a balance of -120000 leaves 380000; a balance beyond the limit
        // gives a negative figure.
        if (limitCents < 1)
            return std::nullopt;
        // Charges make the balance negative, so they eat into the limit; a credit adds to it.
        return Remaining {QStringLiteral("Remaining Credit"), Money::sum({limitCents, account.balanceCents})};
    }
    return std::nullopt;
}

std::optional<Remaining> remaining(AppStore& store, const Account& account)
{
    // Kinds without a limit skip the query.
    const qint64 limit
        = AccountKinds::hasCreditLimit(account.kind) ? accountDetails(store, account.id).limitCents : 0;
    return remaining(account, limit);
}

} // namespace vesmor::AccountPaneRules
