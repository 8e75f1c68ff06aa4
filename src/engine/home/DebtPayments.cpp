#include "home/DebtPayments.h"

#include "budget/BudgetMonth.h"
#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "database/RangedFold.h"
#include "store/AppStore.h"

#include <QStringList>

namespace vesmor {

namespace {

const QList<AccountKind>& debtKinds()
{
    static const QList<AccountKind> kinds {AccountKind::creditCard, AccountKind::lineOfCredit,
        AccountKind::liability, AccountKind::loanAuto, AccountKind::loanCommercial,
        AccountKind::loanConstruction, AccountKind::loanConsumer, AccountKind::loanHomeEquity,
        AccountKind::loan, AccountKind::loanMilitary, AccountKind::mortgage, AccountKind::loanSMB,
        AccountKind::loanStudent};
    return kinds;
}

const QString& debtPaymentsSQL()
{
    static const QString sql = [] {
        QStringList quoted;
        for (AccountKind kind : debtKinds())
            quoted << u'\'' + AccountKinds::rawValue(kind) + u'\'';
        return QStringLiteral("SELECT COUNT(vesmor_fold(t.date, t.amount_cents)) FROM transactions t JOIN "
                              "accounts a ON a.id = t.account_id\n"
                              "WHERE t.transfer_account <> '' AND t.amount_cents > 0 AND a.kind IN (")
            + quoted.join(u',') + QStringLiteral(")\n  AND t.date >= ? AND t.date < ?");
    }();
    return sql;
}

constexpr int daysPerRange = 12;
constexpr int oneRangeDays = 62;

// Hands `visit` the day and the amount of every payment from `since` to `today`. Throws Database
// errors.
template<class Visit>
void foldDebtPayments(Database& db, const QString& since, const QDate& today, Visit&& visit)
{
    // A twelve months' read of a big book: in ranges of days side by side. The month or two read
    // again after a change is read in one: readers take longer to open than it takes to read.
    const QDate first = QDate::fromString(since, Qt::ISODate);
    const bool fewDays = first.isValid() && first.daysTo(today) <= oneRangeDays;
    foldRowsInSpans(db, "transactions", debtPaymentsSQL(), {},
        dayRangeBounds(since, DateUtil::iso(today), fewDays ? 0 : daysPerRange), 2,
        [&visit](const auto& row) { visit(row.text(0), row.int64(1)); });
}

} // namespace

qint64 debtPayments(const AppStore& store, const QString& since)
{
    if (!store.db())
        return 0;
    qint64 sum = 0;
    bool overflow = false;
    try {
        foldDebtPayments(
            *store.db(), since, DateUtil::today(), [&sum, &overflow](QByteArrayView, qint64 cents) {
                overflow = overflow || __builtin_add_overflow(sum, cents, &sum);
            });
    } catch (const Database::Error&) {
        return 0;
    }
    // A sum too big to hold is no sum, as SQLite's own would fail.
    return overflow ? 0 : sum;
}

std::optional<QHash<qint64, qint64>> debtPaymentsByMonth(const AppStore& store, const QString& since)
{
    if (!store.db())
        return std::nullopt;
    try {
        return debtPaymentsByMonthOn(*store.db(), since, DateUtil::today());
    } catch (const Database::Error&) {
        return std::nullopt;
    }
}

std::optional<QHash<qint64, qint64>> debtPaymentsByMonthOn(
    Database& db, const QString& since, const QDate& today)
{
    QHash<qint64, qint64> months;
    bool failed = false;
    foldDebtPayments(db, since, today, [&months, &failed](QByteArrayView day, qint64 cents) {
        const std::optional<BudgetMonth> month = BudgetMonth::ofDay(day);
        if (failed || !month) {
            failed = true;
            return;
        }
        // The payments are all positive: a month too big to hold makes the whole too big.
        qint64& sum = months[month->index];
        failed = __builtin_add_overflow(sum, cents, &sum);
    });
    if (failed)
        return std::nullopt;
    return months;
}

} // namespace vesmor
