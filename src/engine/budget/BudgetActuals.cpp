#include "budget/BudgetActuals.h"

#include "budget/BudgetMonth.h"
#include "budget/RememberedMonths.h"
#include "core/OpeningBalance.h"
#include "core/UserError.h"
#include "core/Utf8Text.h"
#include "database/Database.h"
#include "reports/ReportFilters.h"
#include "reports/ReportSums.h"
#include "store/AppStore.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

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

// The account, payee, day, category and cents of every categorised, non-transfer amount of the
// days from `from` to `to` (an opening balance has no category, so it never counts); which accounts and payees count is decided as the rows come (see
// CountedRows). Only the transactions marked as split are looked up in the splits table: seeking
// the splits of every transaction of a long range would cost more than all the rest.
QString countedAmounts(const QString& from, const QString& to, QList<DbValue>& args)
{
    args = QList<DbValue> {from, to, from, to};
    return QStringLiteral(
        "SELECT t.account_id, t.payee, t.date, t.category, t.amount_cents FROM transactions t\n"
        "WHERE t.split_count = 0 AND t.transfer_account = '' AND t.category <> ''\n"
        "  AND t.date >= ? AND t.date < ?\n"
        "UNION ALL\n"
        "SELECT t.account_id, t.payee, t.date, s.category, s.amount_cents\n"
        "FROM transactions t JOIN splits s ON s.txn_id = t.id\n"
        "WHERE t.split_count <> 0 AND s.transfer_account = '' AND s.category <> ''\n"
        "  AND t.date >= ? AND t.date < ?");
}

// Which rows of countedAmounts count: those of accounts of the banking and investing kinds not
// hidden from reports, whose payee contains none of the excluded texts (ASCII case aside, as
// SQLite's lower() sees it). Testing here, on the bytes of each row, costs far less than a join
// to the accounts and a lower() of every payee in the query.
class CountedRows {
public:
    CountedRows(Database& db, const QStringList& excludingPayees)
    {
        QList<DbValue> args;
        const QString sql = QStringLiteral("SELECT a.id FROM accounts a WHERE a.hide_reports = 0 AND ")
            + bankingKinds(args);
        for (const qint64 id :
            db.query<qint64>(sql, args, [](const Database::Row& row) { return row.int64(0); }))
            accounts_.insert(id);
        for (const QString& payee : excludingPayees)
            excluded_.append(asciiLower(payee.toUtf8()));
    }

    bool operator()(qint64 account, QByteArrayView payee) const
    {
        if (!accounts_.contains(account))
            return false;
        for (const QByteArray& text : excluded_) {
            if (containsAsciiCaseless(payee, text))
                return false;
        }
        return true;
    }

private:
    static char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

    static QByteArray asciiLower(QByteArray text)
    {
        for (char& c : text)
            c = asciiLower(c);
        return text;
    }

    // `lowered` is already in lower case.
    static bool containsAsciiCaseless(QByteArrayView text, QByteArrayView lowered)
    {
        for (qsizetype start = 0; start + lowered.size() <= text.size(); ++start) {
            qsizetype i = 0;
            while (i < lowered.size() && asciiLower(text[start + i]) == lowered[i])
                ++i;
            if (i == lowered.size())
                return true;
        }
        return false;
    }

    QSet<qint64> accounts_;
    QList<QByteArray> excluded_;
};

// "FROM … WHERE …" of the range's transactions whose payee contains `match`, transfers left out.
QString payeeMatches(const QString& from, const QString& to, const QString& match, QList<DbValue>& args)
{
    args.append(from);
    args.append(to);
    const QString kinds = bankingKinds(args);
    args.append(match);
    return QStringLiteral("FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
                          "WHERE t.transfer_account = '' AND t.date >= ? AND t.date < ?\n"
                          "  AND NOT ")
        + OpeningBalance::sqlCondition() + QStringLiteral(" AND a.hide_reports = 0 AND ") + kinds + QStringLiteral("\n  AND instr(lower(t.payee), lower(?)) > 0");
}

// The counted amounts added up by month and category as the rows come. The rows arrive in day
// order, so the month rarely changes from one row to the next; adding up here spares SQLite a
// GROUP BY that sorts every row of the range first.
class AmountTally {
public:
    void add(QByteArrayView day, QByteArrayView category, qint64 cents)
    {
        const QByteArrayView monthKey = day.first(std::min<qsizetype>(day.size(), 7));
        if (!month_ || monthKey != QByteArrayView(monthKey_))
            switchTo(monthKey);
        if (!month_)
            return;
        const QByteArray lookup = QByteArray::fromRawData(category.data(), category.size());
        auto found = month_->find(lookup);
        if (found == month_->end())
            found = month_->insert(category.toByteArray(), 0);
        // Throws ReportOverflow rather than let a month's sum wrap round.
        addCents(*found, cents);
    }

    QHash<qint64, QHash<QString, qint64>> byMonth() const
    {
        QHash<qint64, QHash<QString, qint64>> months;
        for (auto month = months_.cbegin(); month != months_.cend(); ++month) {
            QHash<QString, qint64>& sums = months[month.key()];
            for (auto entry = month->cbegin(); entry != month->cend(); ++entry)
                sums.insert(decodeUtf8(entry.key()), entry.value());
        }
        return months;
    }

private:
    void switchTo(QByteArrayView monthKey)
    {
        monthKey_ = monthKey.toByteArray();
        const std::optional<BudgetMonth> month = BudgetMonth::fromKey(QString::fromLatin1(monthKey));
        month_ = month ? &months_[month->index] : nullptr;
    }

    QHash<qint64, QHash<QByteArray, qint64>> months_;
    QByteArray monthKey_;
    QHash<QByteArray, qint64>* month_ = nullptr;
};

// Steps the counted amounts of the days from `from` to `to` into `tally`.
void tallyCountedAmounts(Database& db, const QString& from, const QString& to,
    const QStringList& excludingPayees, AmountTally& tally)
{
    const CountedRows counts(db, excludingPayees);
    QList<DbValue> args;
    Database::Statement statement = db.prepare(countedAmounts(from, to, args));
    statement.bind(args);
    while (statement.step()) {
        const Database::Row row = statement.row();
        if (counts(row.int64(0), row.bytes(1)))
            tally.add(row.bytes(2), row.bytes(3), row.int64(4));
    }
}

// The budget page asks for the same months several times over (this month's and last month's
// results reach back to the starts of their periods, and the trend and the history overlap
// them), and again after every change; the months are kept per list of excluded payees.
RememberedCategoryMonths& rememberedMonths()
{
    static RememberedCategoryMonths remembered;
    return remembered;
}

// The sums of the months from `from` to `to` read on `db`; nothing when the reading fails.
std::optional<MonthlySums> readMonthlySums(
    Database& db, const BudgetMonth& from, const BudgetMonth& to, const QStringList& excludingPayees)
{
    AmountTally tally;
    tallyCountedAmounts(db, from.startISO(), to.endISO(), excludingPayees, tally);
    return tally.byMonth();
}

// readMonthlySums on the store's connection, a failure told in its error message.
std::optional<MonthlySums> readMonthlySums(
    AppStore& store, const BudgetMonth& from, const BudgetMonth& to, const QStringList& excludingPayees)
{
    try {
        return readMonthlySums(*store.db(), from, to, excludingPayees);
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return std::nullopt;
    }
}

} // namespace

QHash<qint64, QHash<QString, qint64>> budgetMonthlyActuals(
    AppStore& store, const BudgetMonth& first, const BudgetMonth& last, const QStringList& excludingPayees)
{
    Database* db = store.db();
    if (!db || last < first)
        return {};
    const auto read = [&](const BudgetMonth& from, const BudgetMonth& to) {
        return readMonthlySums(store, from, to, excludingPayees);
    };
    if (std::optional<MonthlySums> months = rememberedMonths().obtain(*db, excludingPayees, first, last, read))
        return *std::move(months);
    return read(first, last).value_or(MonthlySums());
}

std::optional<QHash<qint64, QHash<QString, qint64>>> budgetMonthlyActualsAtHand(AppStore& store,
    const BudgetMonth& first, const BudgetMonth& last, const QStringList& excludingPayees, qint64 besideSpan)
{
    Database* db = store.db();
    if (!db || last < first)
        return MonthlySums();
    const auto readOn = [excludingPayees](Database& reader, const BudgetMonth& from, const BudgetMonth& to) {
        return readMonthlySums(reader, from, to, excludingPayees);
    };
    const RememberedCategoryMonths::AtHand atHand
        = rememberedMonths().obtainAtHand(*db, excludingPayees, first, last, readOn, besideSpan);
    if (atHand.reading)
        return std::nullopt;
    if (atHand.months)
        return *atHand.months;
    return readMonthlySums(store, first, last, excludingPayees).value_or(MonthlySums());
}

QHash<QString, qint64> budgetActuals(
    AppStore& store, const QString& from, const QString& to, const QStringList& excludingPayees)
{
    Database* db = store.db();
    if (!db)
        return {};
    AmountTally tally;
    QHash<QString, qint64> sums;
    try {
        tallyCountedAmounts(*db, from, to, excludingPayees, tally);
        for (const QHash<QString, qint64>& month : tally.byMonth()) {
            for (auto entry = month.cbegin(); entry != month.cend(); ++entry)
                addCents(sums[entry.key()], entry.value());
        }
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
    QList<DbValue> args;
    const QString sql
        = QStringLiteral("SELECT COALESCE(SUM(t.amount_cents), 0)\n") + payeeMatches(from, to, match, args);
    try {
        return db->query<qint64>(sql, args, [](const Database::Row& row) { return row.int64(0); }).value(0);
    } catch (const UserError&) {
        return 0;
    }
}

QHash<qint64, qint64> budgetMonthlyPayeeTotals(
    AppStore& store, const QString& match, const BudgetMonth& first, const BudgetMonth& last)
{
    Database* db = store.db();
    if (!db || match.isEmpty() || last < first)
        return {};
    QList<DbValue> args;
    const QString sql = QStringLiteral("SELECT substr(t.date, 1, 7) AS month, SUM(t.amount_cents)\n")
        + payeeMatches(first.startISO(), last.endISO(), match, args) + QStringLiteral("\nGROUP BY month");
    QHash<qint64, qint64> totals;
    try {
        Database::Statement statement = db->prepare(sql);
        statement.bind(args);
        while (statement.step()) {
            if (const std::optional<BudgetMonth> month = BudgetMonth::fromKey(statement.text(0)))
                totals.insert(month->index, statement.int64(1));
        }
    } catch (const UserError&) {
        return {};
    }
    return totals;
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
                                               "  AND NOT ")
                    + OpeningBalance::sqlCondition() + QStringLiteral(" AND a.hide_reports = 0 AND ") + kinds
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
