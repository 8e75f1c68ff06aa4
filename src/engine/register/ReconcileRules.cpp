/*
 * Supplies the figures, texts and closing steps of a statement reconciliation. Most functions only
 * compute from their arguments: endingCents reads the typed balance and endingText writes it back,
 * while totals adds the ticked rows to the opening balance. Only setAllCleared and finish change
 * anything, and they do so through the store, which also holds the session that finish drops.
 */
#include "register/ReconcileRules.h"

#include "core/AccountKindGroups.h"
#include "core/Money.h"
#include "editor/TypedDate.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include <limits>

namespace vesmor::ReconcileRules {

QDate guessedStatementDate(const std::optional<LastReconciliation>& last, const QDate& today)
{
    if (!last)
        return today;
    const QDate previous = QDate::fromString(last->date, Qt::ISODate);
    // A stored date that cannot be read counts as no earlier statement.
    if (!previous.isValid())
        return today;
    QDate next = previous.addMonths(1); // clamps the day: 31 January gives the end of February
    if (!next.isValid())
        return today;
    // Adding a month keeps the day number, which would lose the month end after a short month: 29
    // February 2024 gives 29 March, and this moves it to 31 March.
    if (previous.day() == previous.daysInMonth())
        next = QDate(next.year(), next.month(), next.daysInMonth());
    return next <= today ? next : today;
}

std::optional<qint64> endingCents(const QString& text, AccountKind kind)
{
    const std::optional<qint64> cents = Money::parse(text);
    if (!cents)
        return std::nullopt;
    return AccountKinds::typedBalanceCents(kind, *cents);
}

QString endingText(qint64 cents, AccountKind kind)
{
    // An owed balance of -12500 cents is shown as 125.00. The smallest qint64 has no positive
    // counterpart, so negating it would overflow; it is formatted with its sign instead.
    if (AccountKinds::isOwed(kind) && cents < 0 && cents != std::numeric_limits<qint64>::min())
        return Money::format(-cents);
    return Money::format(cents);
}

QString lastReconciledLine(const LastReconciliation& last)
{
    return QStringLiteral("Last reconciled: statement of ") + TypedDate::shownDay(last.date)
        + QStringLiteral(", balance ") + Money::format(last.cents);
}

QString lastStatementLine(const LastReconciliation& last)
{
    return QStringLiteral("Last reconciled statement: ") + TypedDate::shownDay(last.date)
        + QStringLiteral(", ending balance ") + Money::format(last.cents) + QLatin1Char('.');
}

Totals totals(qint64 openingCents, const QList<Txn>& rows)
{
    Totals result;
    result.openingCents = openingCents;
    MoneyTotal deposits;
    MoneyTotal payments;
    for (const Txn& row : rows) {
        // Only the mark "*" counts as ticked; a row with any other mark adds to neither the sums
        // nor the counts.
        if (row.cleared != QLatin1String("*"))
            continue;
        if (row.amountCents > 0) {
            deposits += row.amountCents;
            ++result.deposits;
        } else if (row.amountCents < 0) {
            payments += row.amountCents;
            ++result.payments;
        }
    }
    result.depositsCents = deposits.value();
    result.paymentsCents = payments.value();
    // The running totals are added, not the optional values taken from them, so no missing value
    // has to be unwrapped here. Payments are negative already: an opening 100000 with deposits of
    // 5000 and payments of -2000 gives 103000, and an ending balance of 104000 then leaves a
    // difference of 1000.
    result.cleared += openingCents;
    result.cleared += deposits;
    result.cleared += payments;
    return result;
}

QString depositsLabel(AccountKind kind, int count)
{
    const QString what = AccountKinds::isOwed(kind) ? QStringLiteral("credits") : QStringLiteral("deposits");
    return QStringLiteral("Cleared %1 (%2)").arg(what).arg(count);
}

QString paymentsLabel(AccountKind kind, int count)
{
    const QString what = AccountKinds::isOwed(kind) ? QStringLiteral("charges") : QStringLiteral("payments");
    return QStringLiteral("Cleared %1 (%2)").arg(what).arg(count);
}

QString adjustmentButton(qint64 differenceCents)
{
    return QStringLiteral("Add Adjustment (") + Money::format(differenceCents) + QStringLiteral(") & Finish");
}

void setAllCleared(AppStore& store, const QList<Txn>& rows, bool cleared)
{
    // The ids are gathered first so that all rows go to the store in a single call.
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const Txn& row : rows)
        ids.append(row.id);
    setCleared(store, ids, cleared);
    store.bumpRevision();
}

bool finish(AppStore& store, const Account& account, const ReconcileSession& session, qint64 adjustmentCents)
{
    // The booking comes first because dropping the session cannot be undone here; returning early
    // leaves both the session and the status line untouched.
    if (!finishReconciliation(store, account.id, session.statementISO, session.endingCents, adjustmentCents))
        return false;
    store.setReconcile(std::nullopt);
    store.setStatusMessage(account.name + QStringLiteral(" reconciled to the statement ending ")
        + TypedDate::shownDay(session.statementISO) + QLatin1Char('.'));
    return true;
}

} // namespace vesmor::ReconcileRules
