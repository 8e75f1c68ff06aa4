#include "budget/BudgetActuals.h"

#include "core/UserError.h"
#include "database/Database.h"
#include "reports/ReportFilters.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

// "a.kind IN (?,…)" over the banking and investing kinds, whose values go into `args`.
QString bankingKinds(QList<DbValue>& args)
{
    QStringList marks;
    for (const QString& kind : ScopeChoices::kinds(ScopeChoice::banking).value_or(QStringList())) {
        marks.append(QStringLiteral("?"));
        args.append(kind);
    }
    return QStringLiteral("a.kind IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString payeeExclusions(const QStringList& payees, QList<DbValue>& args)
{
    QString clause;
    for (const QString& payee : payees) {
        clause += QStringLiteral(" AND instr(lower(t.payee), lower(?)) = 0");
        args.append(payee);
    }
    return clause;
}

// The rows of one side of the sums query: the day range, the account rules and the payees.
QString rangeFilter(const QString& from, const QString& to, const QStringList& payees, QList<DbValue>& args)
{
    args.append(from);
    args.append(to);
    const QString kinds = bankingKinds(args);
    return QStringLiteral("t.date >= ? AND t.date < ?\n      AND a.hide_reports = 0 AND ") + kinds
        + payeeExclusions(payees, args);
}

} // namespace

QHash<QString, qint64> budgetActuals(
    AppStore& store, const QString& from, const QString& to, const QStringList& excludingPayees)
{
    Database* db = store.db();
    if (!db)
        return {};
    QList<DbValue> args;
    const QString unsplit = rangeFilter(from, to, excludingPayees, args);
    const QString split = rangeFilter(from, to, excludingPayees, args);
    const QString sql = QStringLiteral("SELECT category, SUM(amt) FROM (\n"
                                       "    SELECT t.category AS category, t.amount_cents AS amt\n"
                                       "    FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
                                       "    WHERE t.split_count = 0 AND t.transfer_account = '' AND ")
        + unsplit
        + QStringLiteral("\n    UNION ALL\n"
                         "    SELECT s.category, s.amount_cents\n"
                         "    FROM splits s JOIN transactions t ON t.id = s.txn_id JOIN accounts a ON a.id = "
                         "t.account_id\n"
                         "    WHERE s.transfer_account = '' AND ")
        + split + QStringLiteral("\n) WHERE category <> '' GROUP BY category");
    QHash<QString, qint64> sums;
    try {
        Database::Statement statement = db->prepare(sql);
        statement.bind(args);
        while (statement.step())
            sums.insert(statement.text(0), statement.int64(1));
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return {};
    }
    return sums;
}

qint64 budgetPayeeTotal(AppStore& store, const QString& match, const QString& from, const QString& to)
{
    Database* db = store.db();
    if (!db || match.isEmpty())
        return 0;
    QList<DbValue> args {from, to};
    const QString kinds = bankingKinds(args);
    args.append(match);
    try {
        return db
            ->query<qint64>(QStringLiteral("SELECT COALESCE(SUM(t.amount_cents), 0)\n"
                                           "FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
                                           "WHERE t.transfer_account = '' AND t.date >= ? AND t.date < ?\n"
                                           "  AND a.hide_reports = 0 AND ")
                    + kinds + QStringLiteral("\n  AND instr(lower(t.payee), lower(?)) > 0"),
                args, [](const Database::Row& row) { return row.int64(0); })
            .value(0);
    } catch (const UserError&) {
        return 0;
    }
}

std::optional<qint64> budgetLatestPayeeDeposit(AppStore& store, const QString& match)
{
    Database* db = store.db();
    if (!db || match.isEmpty())
        return std::nullopt;
    QList<DbValue> args;
    const QString kinds = bankingKinds(args);
    args.append(match);
    try {
        const QList<qint64> rows
            = db->query<qint64>(QStringLiteral("SELECT t.amount_cents\n"
                                               "FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
                                               "WHERE t.transfer_account = '' AND t.amount_cents > 0\n"
                                               "  AND a.hide_reports = 0 AND ")
                    + kinds
                    + QStringLiteral("\n  AND instr(lower(t.payee), lower(?)) > 0\n"
                                     "ORDER BY t.date DESC, t.id DESC LIMIT 1"),
                args, [](const Database::Row& row) { return row.int64(0); });
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    } catch (const UserError&) {
        return std::nullopt;
    }
}

std::optional<QString> budgetBestMatch(const QString& category, const QStringList& candidates)
{
    std::optional<QString> best;
    for (const QString& candidate : candidates) {
        const bool matches = category == candidate
            || (category.size() > candidate.size() && category.startsWith(candidate)
                && category.at(candidate.size()) == QLatin1Char(':'));
        if (matches && (!best || candidate.size() > best->size()))
            best = candidate;
    }
    return best;
}

} // namespace vesmor
