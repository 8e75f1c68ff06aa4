#include "reports/ReportQueries.h"

#include "core/Blanks.h"
#include "database/Database.h"
#include "database/RowFold.h"
#include "reports/ReportNames.h"
#include "store/AppStore.h"

#include <vector>

namespace vesmor {

namespace {

// Runs a list query; any failure gives no rows at all, as the filter lists want.
template<class T, class Map> QList<T> quietQuery(AppStore& store, const QString& sql, const QList<DbValue>& args, Map map)
{
    Database* db = store.db();
    if (!db)
        return {};
    try {
        return db->query<T>(sql, args, map);
    } catch (const UserError&) {
        return {};
    }
}

// The pieces of a tag text: split at ",", each trimmed of blanks and lower-cased.
QSet<QString> lineTags(const QString& text)
{
    QSet<QString> tags;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        tags.insert(Blanks::trimmed(piece).toLower());
    return tags;
}

// A yes or no per distinct text of a pool, decided once by `decide`.
class TextVerdicts {
public:
    template<class Decide> bool passes(int index, const TextPool& pool, Decide decide)
    {
        if (index >= int(verdicts_.size()))
            verdicts_.resize(size_t(pool.size()), unknown);
        signed char& verdict = verdicts_[size_t(index)];
        if (verdict == unknown)
            verdict = decide(pool.text(index)) ? 1 : 0;
        return verdict == 1;
    }

private:
    static constexpr signed char unknown = -1;
    std::vector<signed char> verdicts_;
};

// The filters of a configuration applied to each row of the two line statements as SQLite
// reads it, inside SQLite: handing a million rows out one by one would take several times as long.
class LineScan {
public:
    LineScan(const ReportConfig& config, const QList<ReportAccount>& accounts, ReportLineList::Storage& out)
        : config_(config)
        , out_(out)
    {
        const QSet<qint64> allowed = reportAccountIDs(config, accounts);
        // Lines of an account that no longer exists have no account to show: they are left out
        // like every line of an account not chosen.
        for (const ReportAccount& account : accounts) {
            if (allowed.contains(account.id))
                slots_.insert(account.id, out.accountSlot(account.id, account.name));
        }
        for (const QString& payee : config.payees)
            payees_.insert(payee.toUtf8());
        for (const QString& tag : config.tags)
            tags_.insert(tag.toLower());
    }

    // Arguments: id, account_id, amount_cents, date, payee, category, tag, memo.
    void take(const FoldedRow& row)
    {
        const auto slot = slots_.constFind(row.int64(1));
        if (slot == slots_.constEnd())
            return;
        const QByteArrayView payee = row.text(4);
        if (!payees_.isEmpty() && !payees_.contains(QByteArray::fromRawData(payee.data(), payee.size())))
            return;
        const int category = out_.categories.intern(row.text(5));
        if (!config_.categories.isEmpty()
            && !categoryVerdicts_.passes(category, out_.categories, [this](const QString& text) {
                   return coveredCategory(text);
               }))
            return;
        const int tag = out_.tags.intern(row.text(6));
        if (!tags_.isEmpty()
            && !tagVerdicts_.passes(tag, out_.tags, [this](const QString& text) { return wantedTags(text); }))
            return;
        PackedLine line;
        line.id = qint64(out_.lines.size()) + 1;
        line.txnID = row.int64(0);
        line.cents = row.int64(2);
        line.account = slot.value();
        line.date = out_.dates.intern(row.text(3));
        line.payee = out_.payees.intern(payee);
        line.category = category;
        line.tag = tag;
        line.memo = out_.memos.intern(row.text(7));
        out_.lines.push_back(line);
    }

private:
    // A chosen category covers itself and everything below it, in exactly its letter case.
    bool coveredCategory(const QString& text) const
    {
        for (const QString& chosen : config_.categories) {
            if (text == chosen
                || (text.size() > chosen.size() && text.startsWith(chosen) && text.at(chosen.size()) == u':'))
                return true;
        }
        return false;
    }

    bool wantedTags(const QString& text) const
    {
        const QSet<QString> carried = lineTags(text);
        if (!config_.tagMatchAll)
            return carried.intersects(tags_);
        for (const QString& tag : tags_) {
            if (!carried.contains(tag))
                return false;
        }
        return true;
    }

    const ReportConfig& config_;
    ReportLineList::Storage& out_;
    QHash<qint64, qint32> slots_;
    QSet<QByteArray> payees_;
    QSet<QString> tags_;
    TextVerdicts categoryVerdicts_;
    TextVerdicts tagVerdicts_;
};

// The two halves of the line statement: unsplit transactions that are not transfers, then the
// split lines that are not transfers. Columns nobody reads are not fetched.
QStringList lineStatements(unsigned columns, const QString& condition)
{
    const auto column = [columns](ReportColumn wanted, const char* sql) {
        return QString::fromLatin1((columns & wanted) ? sql : "NULL");
    };
    const auto fold = [&](const char* amount, const char* category, const char* tag, const char* memo) {
        return QStringList {QStringLiteral("t.id"), QStringLiteral("t.account_id"), QString::fromLatin1(amount),
            column(dateColumn, "t.date"), column(payeeColumn, "t.payee"), column(categoryColumn, category),
            column(tagColumn, tag), column(memoColumn, memo)}
            .join(QStringLiteral(", "));
    };
    const QString unsplit = QStringLiteral("SELECT COUNT(vesmor_fold(%1))\nFROM transactions t\n"
                                           "WHERE t.split_count = 0 AND t.transfer_account = '' AND %2")
                                .arg(fold("t.amount_cents", "t.category", "t.tag", "t.memo"), condition);
    const QString split = QStringLiteral("SELECT COUNT(vesmor_fold(%1))\n"
                                         "FROM splits s JOIN transactions t ON t.id = s.txn_id\n"
                                         "WHERE s.transfer_account = '' AND %2")
                              .arg(fold("s.amount_cents", "s.category", "s.tag",
                                       "CASE WHEN s.memo <> '' THEN s.memo ELSE t.memo END"),
                                  condition);
    return {unsplit, split};
}

unsigned columnsFor(const ReportConfig& config, unsigned asked)
{
    unsigned columns = asked;
    if (!config.payees.isEmpty())
        columns |= payeeColumn;
    if (!config.categories.isEmpty())
        columns |= categoryColumn;
    if (!config.tags.isEmpty())
        columns |= tagColumn;
    return columns;
}

} // namespace

QList<ReportAccount> reportAccounts(AppStore& store)
{
    return quietQuery<ReportAccount>(store,
        QStringLiteral("SELECT id, name, kind, hide_reports FROM accounts ORDER BY name COLLATE NOCASE"), {},
        [](const Database::Row& row) {
            return ReportAccount {row.int64(0), row.text(1),
                AccountKinds::fromRaw(row.text(2)).value_or(AccountKind::cash), row.int64(3) != 0};
        });
}

QSet<qint64> reportAccountIDs(const ReportConfig& config, const QList<ReportAccount>& accounts)
{
    if (config.accountIDs)
        return QSet<qint64>(config.accountIDs->begin(), config.accountIDs->end());
    QSet<qint64> ids;
    for (const ReportAccount& account : accounts) {
        if (!account.hidden || config.includeHidden)
            ids.insert(account.id);
    }
    return ids;
}

QSet<qint64> reportAccountIDs(AppStore& store, const ReportConfig& config)
{
    return reportAccountIDs(config, reportAccounts(store));
}

QList<ReportCategory> reportCategories(AppStore& store)
{
    return quietQuery<ReportCategory>(store,
        QStringLiteral("SELECT name, is_tax, tax_form FROM categories ORDER BY name COLLATE NOCASE"), {},
        [](const Database::Row& row) { return ReportCategory {row.text(0), row.int64(1) != 0, row.text(2)}; });
}

QStringList reportTags(AppStore& store)
{
    const QStringList texts = quietQuery<QString>(store,
        QStringLiteral("SELECT DISTINCT tag FROM transactions WHERE tag <> ''\n"
                       "UNION SELECT DISTINCT tag FROM splits WHERE tag <> ''"),
        {}, [](const Database::Row& row) { return row.text(0); });
    QSet<QString> pieces;
    for (const QString& text : texts) {
        for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString tag = Blanks::trimmed(piece);
            if (!tag.isEmpty())
                pieces.insert(tag);
        }
    }
    QStringList tags(pieces.begin(), pieces.end());
    // Sorted by code point first, so that tags equal but for letter case keep a steady order.
    tags.sort();
    ReportNames::sort(tags);
    return tags;
}

QStringList reportPayees(AppStore& store)
{
    return quietQuery<QString>(store,
        QStringLiteral("SELECT DISTINCT payee FROM transactions WHERE payee <> '' ORDER BY payee COLLATE NOCASE"),
        {}, [](const Database::Row& row) { return row.text(0); });
}

QHash<qint64, qint64> balancesAsOf(AppStore& store, const QString& day)
{
    QHash<qint64, bool> valuation;
    for (const ReportAccount& account : reportAccounts(store))
        valuation.insert(account.id, AccountKinds::isValuation(account.kind));
    QHash<qint64, qint64> balances;
    struct Pair {
        qint64 account;
        qint64 cents;
    };
    const QList<Pair> sums = quietQuery<Pair>(store,
        QStringLiteral("SELECT account_id, SUM(amount_cents) FROM transactions WHERE date <= ? GROUP BY account_id"),
        {day}, [](const Database::Row& row) { return Pair {row.int64(0), row.int64(1)}; });
    for (const Pair& sum : sums) {
        const auto kind = valuation.constFind(sum.account);
        if (kind != valuation.constEnd() && !kind.value())
            balances.insert(sum.account, sum.cents);
    }
    const QList<Pair> values = quietQuery<Pair>(store,
        QStringLiteral("SELECT v.account_id, v.value_cents FROM valuations v\n"
                       "WHERE v.id = (SELECT v2.id FROM valuations v2 WHERE v2.account_id = v.account_id AND "
                       "v2.date <= ?\n"
                       "              ORDER BY v2.date DESC, v2.id DESC LIMIT 1)"),
        {day}, [](const Database::Row& row) { return Pair {row.int64(0), row.int64(1)}; });
    for (const Pair& value : values) {
        const auto kind = valuation.constFind(value.account);
        if (kind != valuation.constEnd() && kind.value())
            balances.insert(value.account, value.cents);
    }
    return balances;
}

ReportLineList reportLines(AppStore& store, const ReportConfig& config, unsigned columns)
{
    ReportLineList lines;
    Database* db = store.db();
    if (!db)
        return lines;
    const DayBounds range = config.bounds();
    QString condition = QStringLiteral("1=1");
    QList<DbValue> args;
    if (range.from) {
        condition += QStringLiteral(" AND t.date >= ?");
        args.append(*range.from);
    }
    if (range.to) {
        condition += QStringLiteral(" AND t.date <= ?");
        args.append(*range.to);
    }
    LineScan scan(config, reportAccounts(store), lines.writableStorage());
    try {
        for (const QString& sql : lineStatements(columnsFor(config, columns), condition))
            foldRows(*db, sql, args, 8, [&scan](const FoldedRow& row) { scan.take(row); });
    } catch (const Database::Error& error) {
        store.setErrorMessage(error.message());
    }
    return lines;
}

} // namespace vesmor
