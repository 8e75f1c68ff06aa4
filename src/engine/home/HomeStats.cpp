#include "home/HomeStats.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "reports/ReportConfig.h"
#include "reports/ReportsEngine.h"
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
        return QStringLiteral("SELECT COALESCE(SUM(t.amount_cents), 0) FROM transactions t JOIN accounts a ON "
                              "a.id = t.account_id\n"
                              "WHERE t.transfer_account <> '' AND t.amount_cents > 0 AND a.kind IN (")
            + quoted.join(u',') + QStringLiteral(")\n  AND t.date >= ? AND t.date <= ?");
    }();
    return sql;
}

ReportConfig summaryOver(DateOption option)
{
    ReportConfig config = ReportConfig::forType(ReportType::categorySummary);
    config.setDateOption(option);
    return config;
}

CategoryTrees treesOf(const ReportOutput& output)
{
    if (const auto* trees = std::get_if<CategoryTrees>(&output))
        return *trees;
    return {};
}

} // namespace

HomeStats homeStats(AppStore& store)
{
    HomeStats stats;
    const CategoryTrees yearToDate = treesOf(buildReport(store, summaryOver(DateOption::ytd)));
    stats.spendingYTD = yearToDate.spending;
    stats.incomeYTD = yearToDate.income;

    const ReportConfig twelveMonths = summaryOver(DateOption::last12);
    stats.income12 = treesOf(buildReport(store, twelveMonths)).income;
    stats.debtPayments12 = debtPayments(store, twelveMonths.bounds().from.value_or(QStringLiteral("0000-01-01")));
    return stats;
}

qint64 debtPayments(const AppStore& store, const QString& since)
{
    if (!store.db())
        return 0;
    try {
        const QList<qint64> sums = store.db()->query<qint64>(debtPaymentsSQL(), {since, DateUtil::todayISO()},
            [](const Database::Row& row) { return row.int64(0); });
        return sums.value(0);
    } catch (const Database::Error&) {
        return 0;
    }
}

} // namespace vesmor
