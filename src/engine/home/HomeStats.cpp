#include "home/HomeStats.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "database/RangedFold.h"
#include "reports/ReportConfig.h"
#include "reports/ReportQueries.h"
#include "reports/ReportSums.h"
#include "store/AppStore.h"

#include <QStringList>

#include <utility>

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
        return QStringLiteral(
                   "SELECT COUNT(vesmor_fold(t.amount_cents)) FROM transactions t JOIN accounts a ON "
                   "a.id = t.account_id\n"
                   "WHERE t.transfer_account <> '' AND t.amount_cents > 0 AND a.kind IN (")
            + quoted.join(u',') + QStringLiteral(")\n  AND t.date >= ? AND t.date < ?");
    }();
    return sql;
}

ReportConfig summaryOver(DateOption option)
{
    ReportConfig config = ReportConfig::forType(ReportType::categorySummary);
    config.setDateOption(option);
    return config;
}

// The two category summaries of the page. The year to date lies inside the last twelve months
// (both end today), so one pass over the twelve months' lines feeds both: on a big book the
// reading of the lines is what takes the time.
std::pair<CategoryTrees, CategoryTrees> yearToDateAndTwelveMonths(
    AppStore& store, const ReportConfig& twelveMonths)
{
    const QString yearStart = summaryOver(DateOption::ytd).bounds().from.value_or(QString());
    ReportTexts texts;
    CategorySums yearToDate(store, texts);
    CategorySums year(store, texts);
    scanReportLines(store, twelveMonths, categoryColumn | dateColumn, texts, [&](const PackedLine& line) {
        year.add(line);
        if (texts.dates.text(line.date) >= yearStart)
            yearToDate.add(line);
    });
    return {yearToDate.finish(), year.finish()};
}

} // namespace

HomeStats homeStats(AppStore& store)
{
    HomeStats stats;
    const ReportConfig twelveMonths = summaryOver(DateOption::last12);
    try {
        const auto [yearToDate, year] = yearToDateAndTwelveMonths(store, twelveMonths);
        stats.spendingYTD = yearToDate.spending;
        stats.incomeYTD = yearToDate.income;
        stats.income12 = year.income;
    } catch (const ReportOverflow& overflow) {
        // As the reports page says it: the trees stay empty.
        store.setErrorMessage(overflow.message());
    }
    stats.debtPayments12
        = debtPayments(store, twelveMonths.bounds().from.value_or(QStringLiteral("0000-01-01")));
    return stats;
}

qint64 debtPayments(const AppStore& store, const QString& since)
{
    if (!store.db())
        return 0;
    // A twelve months' read of a big book: in ranges of days side by side.
    constexpr int daysPerRange = 12;
    qint64 sum = 0;
    bool overflow = false;
    try {
        foldRowsInSpans(*store.db(), "transactions", debtPaymentsSQL(), {},
            dayRangeBounds(since, DateUtil::todayISO(), daysPerRange), 1, [&sum, &overflow](const auto& row) {
                overflow = overflow || __builtin_add_overflow(sum, row.int64(0), &sum);
            });
    } catch (const Database::Error&) {
        return 0;
    }
    // A sum too big to hold is no sum, as SQLite's own would fail.
    return overflow ? 0 : sum;
}

} // namespace vesmor
