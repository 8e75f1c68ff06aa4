/*
 * Groups account kinds for the cards and picks, orders or looks up accounts by those groups. Each
 * group is a static set built on its first call and handed out by reference, so callers share one
 * copy. homeAccounts filters by whichever set it is given, while creditLimits is tied to cards().
 */
#include "home/HomeAccounts.h"

#include "accounts/AccountManagement.h"
#include "store/AppStore.h"

#include <algorithm>

namespace vesmor::HomeKinds {

namespace {

// Both ends are included. The range follows the declaration order of AccountKind, so a kind
// declared between the two ends joins the group by itself, and reordering the enum changes the
// groups.
QSet<AccountKind> positions(int first, int last)
{
    QSet<AccountKind> kinds;
    for (int i = first; i <= last; ++i)
        kinds.insert(AccountKind(i));
    return kinds;
}

} // namespace

const QSet<AccountKind>& bank()
{
    static const QSet<AccountKind> kinds {
        AccountKind::checking, AccountKind::cash, AccountKind::savings, AccountKind::moneyMarket};
    return kinds;
}

const QSet<AccountKind>& cards()
{
    static const QSet<AccountKind> kinds {AccountKind::creditCard, AccountKind::lineOfCredit};
    return kinds;
}

const QSet<AccountKind>& invest()
{
    static const QSet<AccountKind> kinds = positions(int(AccountKind::investment), int(AccountKind::simple));
    return kinds;
}

const QSet<AccountKind>& assets()
{
    static const QSet<AccountKind> kinds {AccountKind::asset};
    return kinds;
}

const QSet<AccountKind>& debts()
{
    static const QSet<AccountKind> kinds
        = positions(int(AccountKind::liability), int(AccountKind::loanStudent));
    return kinds;
}

} // namespace vesmor::HomeKinds

namespace vesmor {

QList<Account> homeAccounts(const QList<Account>& accounts, const QSet<AccountKind>& kinds, bool hideZero)
{
    QList<Account> kept;
    for (const Account& account : accounts) {
        if (kinds.contains(account.kind) && !account.hideInLists && !(hideZero && account.balanceCents == 0))
            kept << account;
    }
    // Lower-casing both names makes "Cash" and "cash" compare equal; only a stable sort then keeps
    // them in the order they came in.
    std::stable_sort(kept.begin(), kept.end(), [](const Account& a, const Account& b) {
        return QString::localeAwareCompare(a.name.toLower(), b.name.toLower()) < 0;
    });
    return kept;
}

QHash<qint64, qint64> creditLimits(AppStore& store)
{
    QHash<qint64, qint64> limits;
    for (const Account& account : store.accounts()) {
        // Accounts of other kinds get no entry, so a missing key means "not a card" and not a
        // limit of 0.
        if (HomeKinds::cards().contains(account.kind))
            limits.insert(account.id, accountDetails(store, account.id).limitCents);
    }
    return limits;
}

} // namespace vesmor
