#pragma once

#include "core/Models.h"
#include "reports/ReportFilters.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;

// What the chart strip above a register shows, computed from the store and the period's lines:
// the balance of a property or debt account over the period, or the income, expenses and net
// of everything else per day, week or month, and the category the strip drills into.
namespace RegisterChart {

// The period a stored preference names; "This Month" for a text that names none.
DateOption period(const QString& raw);

// A property or debt account charts its balance; every other page its income and expenses.
bool showsBalance(const std::optional<Account>& account);
// "Amount owed" for an account whose balance is owed, else "Balance".
QString title(const std::optional<Account>& account);

// The levels of a category path: split at ":", empty pieces dropped, blanks trimmed.
QStringList parts(const QString& path);
// The drill path the strip shows: the chosen one, or else the category the search text names,
// whole, as a top level, or by a last level that only one category has.
QStringList effectivePath(const QStringList& path, const QString& search, const QStringList& categoryNames);

// Each nothing when it is past what amounts hold.
struct Totals {
    std::optional<qint64> income = 0; // cents above 0
    std::optional<qint64> expenses = 0; // magnitudes of the cents of 0 or below
    std::optional<qint64> net = 0; // income less expenses
};
Totals totals(const ReportItems& items);

enum class BucketSize { day, week, month };
struct Bucket {
    QDate date; // first day of its day, week or month
    double income = 0; // currency units, 0 or more
    double expenses = 0;

    bool operator==(const Bucket&) const = default;
};
// Days below 36 give days, up to 120 weeks, more months.
BucketSize bucketSize(qint64 days);
// The period's lines summed per bucket, with empty buckets from the period's start to its end
// (never beyond today); a line dated later gets a bucket of its own.
QList<Bucket> buckets(const ReportItems& items, const DayBounds& period, const QDate& today);

struct BalancePoint {
    QDate date;
    double value = 0; // currency units; owed balances turned positive

    bool operator==(const BalancePoint&) const = default;
};
// The account's balance at the start of the period and at the end of every day with
// transactions in it. Failed look-ups give no points rather than wrong ones.
QList<BalancePoint> balanceSeries(const AppStore& store, const Account& account, const DayBounds& period);

// One slice of the spending ring: a category one level below the drill path, the spending
// booked on the drilled category itself, or "Uncategorized".
struct Slice {
    QString name;
    qint64 cents = 0; // net spending, above 0
    int count = 0;
    bool drillable = false; // some of its lines lie deeper

    bool operator==(const Slice&) const = default;
};
// The period's spending under `prefix` by the next level, largest first; income categories
// never count, and every word of the search must occur in a line for it to count.
QList<Slice> slices(
    const AppStore& store, const ReportItems& items, const QStringList& prefix, const QString& search);
// Whole percentages of the total; all 0 when the total is below a cent.
QList<int> shares(const QList<Slice>& slices);
// The drill path after choosing a slice, or nothing when the slice opens no deeper level (the
// spending on the drilled category itself, or lines without a category), which would show an
// empty ring and an empty register.
std::optional<QStringList> choose(const Slice& slice, const QStringList& effectivePath);

// The value-axis label of an amount in currency units: the symbol after any "-", then millions
// or thousands with one decimal ("$2.5K", "-$1.2M"), else the whole units cut, not rounded.
QString compact(double units);

// The position of the date nearest to `selected`; of two equally near, the earlier.
int nearest(const QList<QDate>& dates, const QDate& selected);

} // namespace RegisterChart

} // namespace vesmor
