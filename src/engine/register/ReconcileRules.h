#pragma once

#include "core/AccountKind.h"
#include "core/Models.h"
#include "core/MoneyTotal.h"
#include "core/SessionRecords.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;
struct LastReconciliation;

// Reconciling an account against a statement: the statement the sheet proposes and reads, the
// arithmetic of the bar below the register, and its two ways out.
namespace ReconcileRules {

// The statement date to propose: one month after the last statement (month end to month end
// when the last one closed a month), never later than today; today when there is none.
QDate guessedStatementDate(const std::optional<LastReconciliation>& last, const QDate& today);

// The cents of a typed ending balance (an amount, or a calculation with or without "="); for
// an owed kind the balance is an amount owed, whatever sign was typed, and is kept negative.
// Nothing when the text is neither.
std::optional<qint64> endingCents(const QString& text, AccountKind kind);
// The text that brings a statement's ending balance back into the field: for an owed kind the
// amount owed, without its sign.
QString endingText(qint64 cents, AccountKind kind);

// "Last reconciled: statement of 2024-03-31, balance 1,050.00", under an account page's title.
QString lastReconciledLine(const LastReconciliation& last);
// "Last reconciled statement: 2024-01-31, ending balance 1,050.00."
QString lastStatementLine(const LastReconciliation& last);

// The totals of the bar, from the reconciled balance and the rows still to reconcile.
// Each sum is nothing when it is past what amounts hold: the difference then books no adjustment.
struct Totals {
    qint64 openingCents = 0;
    std::optional<qint64> depositsCents = 0;
    int deposits = 0;
    std::optional<qint64> paymentsCents = 0;
    int payments = 0;
    MoneyTotal cleared; // the opening balance, deposits and payments

    std::optional<qint64> clearedCents() const { return cleared.value(); }
    std::optional<qint64> differenceCents(qint64 endingCents) const
    {
        MoneyTotal difference = -cleared;
        difference += endingCents;
        return difference.value();
    }
};
// Only rows ticked cleared count; a cleared row of 0.00 counts in neither total.
Totals totals(qint64 openingCents, const QList<Txn>& rows);

// "Cleared deposits (2)", or "Cleared credits (2)" for an owed kind.
QString depositsLabel(AccountKind kind, int count);
// "Cleared payments (3)", or "Cleared charges (3)" for an owed kind.
QString paymentsLabel(AccountKind kind, int count);
// "Add Adjustment (10.00) & Finish".
QString adjustmentButton(qint64 differenceCents);

// Ticks (or unticks) every row of the statement at once, then raises the revision so that the
// register and the bar read them again, also after a failure.
void setAllCleared(AppStore& store, const QList<Txn>& rows, bool cleared);

// Ends the reconciliation: books the adjustment, turns the cleared marks into reconciled ones
// and records the statement; on success drops the session and says so in the status line. A
// failure keeps the session and the marks as they were, so the user can try again; the store's
// error message says what went wrong.
bool finish(AppStore& store, const Account& account, const ReconcileSession& session, qint64 adjustmentCents);

} // namespace ReconcileRules

} // namespace vesmor
