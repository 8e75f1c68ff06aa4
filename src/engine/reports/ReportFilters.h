#pragma once

#include "core/DateUtil.h"
#include "reports/ReportItems.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vesmor {

class AppStore;
class Database;

// The named date ranges that lists, reports, graphs and budgets offer. The raw value is the
// menu title and what settings and saved reports store.
enum class DateOption {
    all,
    thisMonth,
    thisQuarter,
    thisYear,
    lastMonth,
    lastQuarter,
    lastYear,
    monthToDate,
    quarterToDate,
    ytd,
    last7,
    last14,
    last30,
    last60,
    last90,
    last12,
    custom,
};

// Inclusive "yyyy-MM-dd" bounds; an empty side is open.
struct DayBounds {
    std::optional<QString> from;
    std::optional<QString> to;

    bool operator==(const DayBounds&) const = default;
};

// The account scope of a list.
enum class ScopeChoice { banking, all };

// The register's type and status filters.
enum class TxnTypeFilter { any, payments, deposits, transfers };
enum class StatusFilter { any, notCleared, cleared, reconciled };

// The side a spending and income list shows.
enum class ReportKind { spending, income };

inline size_t qHash(DateOption value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}
inline size_t qHash(ScopeChoice value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}
inline size_t qHash(TxnTypeFilter value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}
inline size_t qHash(StatusFilter value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}
inline size_t qHash(ReportKind value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

// One group of a breakdown with its subgroups; built by the pages that show them.
struct ReportGroup {
    QString id;
    QString name;
    qint64 cents = 0;
    int count = 0;
    bool drillable = false;
    QList<ReportGroup> members;

    bool operator==(const ReportGroup&) const = default;
};

// The transactions and split lines of the scope that count in a breakdown: transfers and
// opening balances (OpeningBalance) never do. With an account id that account alone (even when hidden from reports); otherwise the
// accounts of the kinds given (every kind when `kinds` is nothing; none for an empty list) that are not
// hidden from reports. No order is promised. A failing query sets the error message and gives nothing.
ReportItems reportItems(AppStore& store, std::optional<qint64> accountID,
    const std::optional<QStringList>& kinds, const std::optional<QString>& from,
    const std::optional<QString>& to);

// The same items of the accounts of `kinds` as reportItems gives, handed to `visit` as they are
// read, without a list of them: what a chart that only sums items reads a big book with. The
// texts are valid only during the call. A failing query, or a UserError thrown by `visit`, sets
// the error message and gives false.
using ItemSink = std::function<void(QByteArrayView day, QByteArrayView category, qint64 cents)>;
bool scanReportItems(AppStore& store, const std::optional<QStringList>& kinds,
    const std::optional<QString>& from, const std::optional<QString>& to, const ItemSink& visit);

// As scanReportItems, on `db`: the store's connection, or another to the same file on any thread.
// Throws UserError: a failing query, or one thrown by `visit`.
void scanReportItemsOn(Database& db, const std::optional<QStringList>& kinds,
    const std::optional<QString>& from, const std::optional<QString>& to, const ItemSink& visit);

// Whether a category counts as income: decided by the path itself or its nearest ancestor that is
// an income category (true) or is listed in `known` (false).
bool isIncomeCategory(const AppStore& store, const QString& path, const QSet<QString>& known);
// The same, `income` holding the income categories.
bool isIncomeCategory(const QSet<QString>& income, const QString& path, const QSet<QString>& known);

} // namespace vesmor

namespace vesmor::DateOptions {

// Every option in menu order.
const QList<DateOption>& all();
// The menu title: "All Dates", "Custom Dates…".
QString rawValue(DateOption option);
// Exactly one of the seventeen titles, or nothing.
std::optional<DateOption> fromRaw(const QString& raw);
// The menu's six groups of options.
const QList<QList<DateOption>>& sections();

// The inclusive day bounds of the option on the local day of `now`. The custom dates may come
// in either order.
DayBounds bounds(DateOption option, const QDate& customFrom, const QDate& customTo,
    const QDateTime& now = DateUtil::now());

// The raw value, or for custom the two dates in the order given ("5/1/24 – 5/31/24").
QString title(DateOption option, const QDate& customFrom, const QDate& customTo);

} // namespace vesmor::DateOptions

namespace vesmor::ScopeChoices {

const QList<ScopeChoice>& all();
// "All Banking & Investing", "All Accounts".
QString rawValue(ScopeChoice scope);
std::optional<ScopeChoice> fromRaw(const QString& raw);
// The account kinds' raw values of the scope: banking and investing kinds for banking, nothing
// (no kind filter) for all.
std::optional<QStringList> kinds(ScopeChoice scope);

} // namespace vesmor::ScopeChoices

namespace vesmor::TxnTypeFilters {

const QList<TxnTypeFilter>& all();
// "Any Type", "Payments", "Deposits", "Transfers".
QString rawValue(TxnTypeFilter filter);
std::optional<TxnTypeFilter> fromRaw(const QString& raw);

} // namespace vesmor::TxnTypeFilters

namespace vesmor::StatusFilters {

const QList<StatusFilter>& all();
// "Any Status", "Not Cleared", "Cleared", "Reconciled".
QString rawValue(StatusFilter filter);
std::optional<StatusFilter> fromRaw(const QString& raw);

} // namespace vesmor::StatusFilters

