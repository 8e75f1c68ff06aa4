/*
 * Works out a combined balance and the texts shown for a transaction from plain model values,
 * which it leaves unchanged.
 */
#include "core/Models.h"

#include "core/Money.h"

#include <QStringList>

namespace vesmor {

std::optional<qint64> balanceTotal(const QList<Account>& accounts)
{
    QList<qint64> balances;
    balances.reserve(accounts.size());
    for (const Account& account : accounts) {
        if (account.balanceCapped)
            return std::nullopt;
        balances << account.balanceCents;
    }
    return Money::sum(balances);
}

QString Txn::categoryDisplay() const
{
    // Splits are tested first: a transaction with split lines shows "Split" even when it names a
    // transfer account.
    if (splitCount > 0)
        return QStringLiteral("Split");
    if (!transferAccount.isEmpty())
        return QLatin1Char('[') + transferAccount + QLatin1Char(']');
    return category;
}

QString Txn::displayDate() const
{
    const QStringList pieces = date.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // "2024-03" has two pieces and comes back as it is.
    if (pieces.size() != 3)
        return date;
    return pieces[1] + QLatin1Char('/') + pieces[2] + QLatin1Char('/') + pieces[0];
}

} // namespace vesmor
