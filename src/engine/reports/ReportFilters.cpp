/*
 * Works out the day ranges behind the date options and reads the transactions that fall into them.
 * DateOptions::bounds() gives inclusive "yyyy-MM-dd" days, an empty side meaning no limit, and
 * such days are what the readers take. reportItems() returns a list, while scanReportItems() hands
 * unsplit transactions and split lines to a visitor one by one; both turn a UserError into the
 * store's error message. The name tables serve the enum functions of the namespaces at the end,
 * and isIncomeCategory() settles a category by its nearest known ancestor.
 */
#include "reports/ReportFilters.h"

#include "core/AccountKind.h"
#include "core/EnumNames.h"
#include "core/OpeningBalance.h"
#include "database/Database.h"
#include "database/RangedFold.h"
#include "database/RowFold.h"
#include "reports/ReportItemReader.h"
#include "store/AppStore.h"

#include <QLocale>

namespace vesmor {

namespace {

// These texts are shown by title() and also stored as a configuration's dateRaw. A reworded one
// would no longer be found in saved reports, which then count as All Dates.
constexpr EnumNames<DateOption, 17> dateOptionNames = {{
    {DateOption::all, "All Dates"},
    {DateOption::thisMonth, "This Month"},
    {DateOption::thisQuarter, "This Quarter"},
    {DateOption::thisYear, "This Year"},
    {DateOption::lastMonth, "Last Month"},
    {DateOption::lastQuarter, "Last Quarter"},
    {DateOption::lastYear, "Last Year"},
    {DateOption::monthToDate, "Month to Date"},
    {DateOption::quarterToDate, "Quarter to Date"},
    {DateOption::ytd, "Year to Date"},
    {DateOption::last7, "Last 7 Days"},
    {DateOption::last14, "Last 14 Days"},
    {DateOption::last30, "Last 30 Days"},
    {DateOption::last60, "Last 60 Days"},
    {DateOption::last90, "Last 90 Days"},
    {DateOption::last12, "Last 12 Months"},
    {DateOption::custom, "Custom Dates\u2026"},
}};

constexpr EnumNames<ScopeChoice, 2> scopeNames = {{
    {ScopeChoice::banking, "All Banking & Investing"},
    {ScopeChoice::all, "All Accounts"},
}};

constexpr EnumNames<TxnTypeFilter, 4> typeNames = {{
    {TxnTypeFilter::any, "Any Type"},
    {TxnTypeFilter::payments, "Payments"},
    {TxnTypeFilter::deposits, "Deposits"},
    {TxnTypeFilter::transfers, "Transfers"},
}};

constexpr EnumNames<StatusFilter, 4> statusNames = {{
    {StatusFilter::any, "Any Status"},
    {StatusFilter::notCleared, "Not Cleared"},
    {StatusFilter::cleared, "Cleared"},
    {StatusFilter::reconciled, "Reconciled"},
}};

QDate monthStart(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate quarterStart(const QDate& day)
{
    // The integer division finds the quarter: for August (8 - 1) / 3 is 2, and 2 * 3 + 1 gives
    // July.
    return QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1);
}

QDate yearStart(const QDate& day)
{
    return QDate(day.year(), 1, 1);
}

// The whole period of `months` months that begins on `start`.
DayBounds period(const QDate& start, int months)
{
    // An invalid day has year 0, which QDate refuses, so its start is invalid too and the range
    // stays open on both sides.
    if (!start.isValid())
        return {};
    // Stepping to the next period and one day back fits any month length: from 2024-02-01 one
    // month leads to 2024-03-01, so the end is 2024-02-29.
    return {DateUtil::iso(start), DateUtil::iso(start.addMonths(months).addDays(-1))};
}

DayBounds toDate(const QDate& start, const QDate& today)
{
    if (!start.isValid())
        return {};
    return {DateUtil::iso(start), DateUtil::iso(today)};
}

DayBounds lastDays(int count, const QDate& today)
{
    // Today counts as one of the days: 7 days on 2024-03-10 start on 2024-03-04.
    return {DateUtil::iso(today.addDays(1 - count)), DateUtil::iso(today)};
}

std::optional<QString> dayOrOpen(const QDate& day)
{
    return day.isValid() ? std::optional<QString>(DateUtil::iso(day)) : std::nullopt;
}

DayBounds customBounds(const QDate& first, const QDate& second)
{
    // Bounds given in the wrong order are swapped, as a start after the end would match nothing.
    if (first.isValid() && second.isValid())
        return {DateUtil::iso(std::min(first, second)), DateUtil::iso(std::max(first, second))};
    // A missing date leaves its side open rather than filtering everything out.
    return {dayOrOpen(first), dayOrOpen(second)};
}

} // namespace

QString ReportItem::displayDate() const
{
    const QStringList pieces = date.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return date;
    // The pieces are used as they stand, so leading zeros remain: "2024-03-05" becomes "03/05/24".
    return pieces[1] + QLatin1Char('/') + pieces[2] + QLatin1Char('/') + pieces[0].right(2);
}

ReportItems reportItems(AppStore& store, std::optional<qint64> accountID,
    const std::optional<QStringList>& kinds, const std::optional<QString>& from,
    const std::optional<QString>& to)
{
    Database* db = store.db();
    if (!db)
        return {};
    try {
        return readReportItems(*db, accountID, kinds, from, to);
    } catch (const UserError& error) {
        // The list is empty after a failed read as well as when nothing matches; the store's
        // message tells them apart.
        store.setErrorMessage(error.message());
        return {};
    }
}

void scanReportItemsOn(Database& db, const std::optional<QStringList>& kinds,
    const std::optional<QString>& from, const std::optional<QString>& to, const ItemSink& visit)
{
    QList<DbValue> args;
    // Fills args with the values for the filter's placeholders. The same text and values go into
    // both queries, so both must use the same table aliases, t and a.
    const QString filter = reportItemsFilter(std::nullopt, kinds, from, to, args);
    // Over years of a big book the date index finds most rows and looks each up again: reading
    // the table straight through, and the split lines with their transactions by id, is quicker.
    const bool longSpan = !from || !to
        || QDate::fromString(*from, u"yyyy-MM-dd").daysTo(QDate::fromString(*to, u"yyyy-MM-dd")) > 2 * 366;
    // Takes transactions without splits, since the second query counts the lines of the others and
    // they would otherwise be summed twice. Transfers and opening balances are left out. NOT
    // INDEXED keeps SQLite from using the date index but still allows lookups by rowid, which the
    // id ranges below need.
    const QString unsplit = QStringLiteral("SELECT COUNT(vesmor_fold(t.date, t.category, t.amount_cents))\n"
                                           "FROM transactions t %1 JOIN accounts a ON a.id = t.account_id\n"
                                           "WHERE t.split_count = 0 AND t.transfer_account = '' AND NOT ")
                                .arg(longSpan ? QStringLiteral("NOT INDEXED") : QString())
        + OpeningBalance::sqlCondition() + QStringLiteral(" AND ") + filter;
    // The category and amount come from the split line, the day from its transaction. In SQLite a
    // CROSS JOIN fixes the order of the tables, so splits is read first and each transaction is
    // looked up by id.
    const QString split = QStringLiteral("SELECT COUNT(vesmor_fold(t.date, s.category, s.amount_cents))\n"
                                         "FROM splits s %1 transactions t ON t.id = s.txn_id\n"
                                         "JOIN accounts a ON a.id = t.account_id\n"
                                         "WHERE s.transfer_account = '' AND ")
                              .arg(longSpan ? QStringLiteral("CROSS JOIN") : QStringLiteral("JOIN"))
        + filter;
    // Reads the arguments of vesmor_fold by position: day, category, cents. Both queries must pass
    // these three in this order. Neither sorts its rows, so the visitor cannot count on the order
    // of days.
    const auto take = [&visit](const auto& row) { visit(row.text(0), row.text(1), row.int64(2)); };
    // The limit is 732 days: 2022-01-01 to 2024-01-03 is still short, one day more is long. An
    // open side counts as long.
    if (longSpan) {
        // Both read their first table in rowid order, so it can be read in ranges side by side.
        foldRowsInRanges(
            db, "transactions", unsplit + QStringLiteral(" AND t.id BETWEEN ? AND ?"), args, 3, take);
        // The range condition comes last, so its two placeholders follow those of the filter.
        foldRowsInRanges(db, "splits", split + QStringLiteral(" AND s.id BETWEEN ? AND ?"), args, 3, take);
    } else {
        foldRows(db, unsplit, args, 3, take);
        foldRows(db, split, args, 3, take);
    }
}

bool scanReportItems(AppStore& store, const std::optional<QStringList>& kinds,
    const std::optional<QString>& from, const std::optional<QString>& to, const ItemSink& visit)
{
    Database* db = store.db();
    if (!db)
        return true;
    try {
        scanReportItemsOn(*db, kinds, from, to, visit);
        return true;
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        // Rows may already have reached the visitor by now, so sums built from them can be
        // incomplete.
        return false;
    }
}

bool isIncomeCategory(const AppStore& store, const QString& path, const QSet<QString>& known)
{
    return isIncomeCategory(store.incomeCategories(), path, known);
}

bool isIncomeCategory(const QSet<QString>& income, const QString& path, const QSet<QString>& known)
{
    QString name = path;
    // Climbs from the full path towards the top level. For "Salary:Bonus:May" with only "Salary"
    // in the income set and neither longer path known, it drops ":May", then ":Bonus", and answers
    // true.
    while (!name.isEmpty()) {
        if (income.contains(name))
            return true;
        // A known category that is not income ends the climb: if "Salary:Bonus" is known, its
        // parent "Salary" is not asked.
        if (known.contains(name))
            return false;
        const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        name.truncate(colon);
    }
    return false;
}

} // namespace vesmor

namespace vesmor::DateOptions {

VESMOR_ENUM_NAME_FUNCTIONS(DateOption, dateOptionNames)

const QList<QList<DateOption>>& sections()
{
    using enum DateOption;
    // Each of the 17 options stands in exactly one group; a new option has to be added here as
    // well as to the name table.
    static const QList<QList<DateOption>> groups = {
        {all},
        {thisMonth, thisQuarter, thisYear},
        {lastMonth, lastQuarter, lastYear},
        {monthToDate, quarterToDate, ytd},
        {last7, last14, last30, last60, last90, last12},
        {custom},
    };
    return groups;
}

DayBounds bounds(DateOption option, const QDate& customFrom, const QDate& customTo, const QDateTime& now)
{
    // All Dates and custom dates do not depend on today, so they are answered before the clock is
    // looked at.
    if (option == DateOption::all)
        return {};
    if (option == DateOption::custom)
        return customBounds(customFrom, customTo);
    // The day is the local one, which near midnight can differ from the day in UTC.
    const QDate today = now.isValid() ? now.toLocalTime().date() : QDate();
    // Without a day to start from there is no range: the caller then filters nothing.
    if (!today.isValid())
        return {};
    switch (option) {
    case DateOption::thisMonth:
        return period(monthStart(today), 1);
    case DateOption::thisQuarter:
        return period(quarterStart(today), 3);
    case DateOption::thisYear:
        return period(yearStart(today), 12);
    // The moved day is clamped to its month, so on 31 March "last month" is February.
    case DateOption::lastMonth:
        return period(monthStart(today.addMonths(-1)), 1);
    case DateOption::lastQuarter:
        // Moving by months also crosses the year: from 2024-01-15 it reaches 2023-10-15, so the
        // range is October to December 2023.
        return period(quarterStart(today.addMonths(-3)), 3);
    case DateOption::lastYear:
        return period(yearStart(today.addYears(-1)), 12);
    case DateOption::monthToDate:
        return toDate(monthStart(today), today);
    case DateOption::quarterToDate:
        return toDate(quarterStart(today), today);
    case DateOption::ytd:
        return toDate(yearStart(today), today);
    case DateOption::last7:
        return lastDays(7, today);
    case DateOption::last14:
        return lastDays(14, today);
    case DateOption::last30:
        return lastDays(30, today);
    case DateOption::last60:
        return lastDays(60, today);
    case DateOption::last90:
        return lastDays(90, today);
    case DateOption::last12:
        // Both ends count, so on 2024-03-15 the range starts on 2023-03-15 and touches 13 calendar
        // months.
        return {DateUtil::iso(today.addYears(-1)), DateUtil::iso(today)};
    // Both have returned above. Naming them lets the switch cover the enum without a default, so a
    // compiler can warn about a forgotten option.
    case DateOption::all:
    case DateOption::custom:
        break;
    }
    return {};
}

QString title(DateOption option, const QDate& customFrom, const QDate& customTo)
{
    // The name of the custom option is only a menu caption, so its two days are shown instead.
    if (option != DateOption::custom)
        return rawValue(option);
    const QLocale locale;
    return locale.toString(customFrom, QStringLiteral("M/d/yy")) + QStringLiteral(" \u2013 ")
        + locale.toString(customTo, QStringLiteral("M/d/yy"));
}

} // namespace vesmor::DateOptions

namespace vesmor::ScopeChoices {

VESMOR_ENUM_NAME_FUNCTIONS(ScopeChoice, scopeNames)

std::optional<QStringList> kinds(ScopeChoice scope)
{
    // Nothing means no filter by kind, which is not the same as an empty list of kinds.
    if (scope == ScopeChoice::all)
        return std::nullopt;
    QStringList raws;
    for (AccountKind kind : AccountKinds::all()) {
        // Excludes a single group, so a new account kind in another group is included without a
        // change here.
        if (AccountKinds::group(kind) != AccountGroup::propertyDebt)
            raws.append(AccountKinds::rawValue(kind));
    }
    return raws;
}

} // namespace vesmor::ScopeChoices

namespace vesmor::TxnTypeFilters {

VESMOR_ENUM_NAME_FUNCTIONS(TxnTypeFilter, typeNames)

} // namespace vesmor::TxnTypeFilters

namespace vesmor::StatusFilters {

VESMOR_ENUM_NAME_FUNCTIONS(StatusFilter, statusNames)

} // namespace vesmor::StatusFilters
