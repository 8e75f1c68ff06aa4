#include "reports/ReportQueries.h"

#include "core/Blanks.h"
#include "core/OpeningBalance.h"
#include "database/Database.h"
#include "database/RangedFold.h"
#include "database/RowFold.h"
#include "reports/ReportNames.h"
#include "reports/ReportSums.h"
#include "store/AppStore.h"

#include <QDate>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vesmor {

namespace {

// Runs a list query; any failure gives no rows at all, as the filter lists want.
template<class T, class Map>
QList<T> quietQuery(AppStore& store, const QString& sql, const QList<DbValue>& args, Map map)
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

// The filters of a configuration applied to each row of the line statements as SQLite reads
// it, inside SQLite: handing a million rows out one by one would take several times as long.
class LineScan {
public:
    LineScan(const ReportConfig& config, const QList<ReportAccount>& accounts, ReportTexts& out,
        const LineSink& sink)
        : config_(config)
        , out_(out)
        , sink_(sink)
    {
        const QSet<qint64> allowed = reportAccountIDs(config, accounts);
        // Lines of an account that no longer exists have no account to show: they are left out
        // like every line of an account not chosen.
        qint64 largest = -1;
        for (const ReportAccount& account : accounts) {
            if (allowed.contains(account.id)) {
                slots_.insert(account.id, out.accountSlot(account.id, account.name));
                largest = std::max(largest, account.id);
            }
        }
        // Account ids are small numbers in practice: a table indexed by id is the quickest lookup.
        if (largest < denseLimit
            && std::all_of(slots_.keyBegin(), slots_.keyEnd(), [](qint64 id) { return id >= 0; })) {
            denseSlots_.assign(size_t(largest + 1), -1);
            for (auto it = slots_.cbegin(); it != slots_.cend(); ++it)
                denseSlots_[size_t(it.key())] = it.value();
        }
        for (const QString& payee : config.payees)
            payees_.insert(payee.toUtf8());
        for (const QString& tag : config.tags)
            tags_.insert(tag.toLower());
    }

    // A line with everything it needs. Arguments: id, account_id, amount_cents, date, payee,
    // category, tag, memo.
    template<class Row> void takeLine(const Row& row)
    {
        const qint32 slot = slotOf(row.int64(1));
        if (slot < 0 || !wantedPayee(row.text(4)))
            return;
        add(row.int64(0), row.int64(2), slot, row.text(3), row.text(4), row.text(5), row.text(6),
            row.text(7));
    }

    // A transaction of the range, unsplit or split. Arguments: as takeLine, then split_count.
    template<class Row> void takeTransaction(const Row& row)
    {
        if (row.int64(8) == 0) {
            takeLine(row);
            return;
        }
        const qint32 slot = slotOf(row.int64(1));
        if (slot < 0 || !wantedPayee(row.text(4)))
            return;
        parents_.push_back(Parent {row.int64(0), slot, out_.dates.intern(row.text(3)),
            out_.payees.intern(row.text(4)), out_.memos.intern(row.text(7))});
    }

    // Call between the transactions and their split lines.
    void parentsTaken()
    {
        const auto byID = [](const Parent& a, const Parent& b) { return a.txnID < b.txnID; };
        if (!std::is_sorted(parents_.begin(), parents_.end(), byID))
            std::stable_sort(parents_.begin(), parents_.end(), byID);
    }

    // A split line of a transaction met by takeTransaction. Arguments: txn_id, amount_cents,
    // category, tag, memo.
    template<class Row> void takeSplit(const Row& row)
    {
        const Parent* parent = parentOf(row.int64(0));
        if (!parent)
            return;
        const QByteArrayView memo = row.text(4);
        addInterned(row.int64(0), row.int64(1), parent->slot, parent->date, parent->payee, row.text(2),
            row.text(3), memo.isEmpty() ? parent->memo : out_.memos.intern(memo));
    }

private:
    struct Parent {
        qint64 txnID;
        qint32 slot;
        qint32 date;
        qint32 payee;
        qint32 memo;
    };
    static constexpr qint64 denseLimit = 1 << 20;

    qint32 slotOf(qint64 accountID) const
    {
        if (!denseSlots_.empty())
            return accountID >= 0 && accountID < qint64(denseSlots_.size()) ? denseSlots_[size_t(accountID)]
                                                                            : -1;
        return slots_.value(accountID, -1);
    }

    // Split lines mostly come in the order of their transactions: the place after the last one
    // found is tried first.
    const Parent* parentOf(qint64 txnID)
    {
        if (nextParent_ < parents_.size() && parents_[nextParent_].txnID == txnID)
            return &parents_[nextParent_++];
        if (nextParent_ > 0 && parents_[nextParent_ - 1].txnID == txnID)
            return &parents_[nextParent_ - 1];
        const auto found = std::lower_bound(parents_.begin(), parents_.end(), txnID,
            [](const Parent& parent, qint64 id) { return parent.txnID < id; });
        if (found == parents_.end() || found->txnID != txnID)
            return nullptr;
        nextParent_ = size_t(found - parents_.begin()) + 1;
        return &*found;
    }

    bool wantedPayee(QByteArrayView payee) const
    {
        return payees_.isEmpty() || payees_.contains(QByteArray::fromRawData(payee.data(), payee.size()));
    }

    void add(qint64 txnID, qint64 cents, qint32 slot, QByteArrayView date, QByteArrayView payee,
        QByteArrayView category, QByteArrayView tag, QByteArrayView memo)
    {
        addInterned(txnID, cents, slot, out_.dates.intern(date), out_.payees.intern(payee), category, tag,
            out_.memos.intern(memo));
    }

    void addInterned(qint64 txnID, qint64 cents, qint32 slot, qint32 date, qint32 payee,
        QByteArrayView category, QByteArrayView tag, qint32 memo)
    {
        PackedLine line;
        line.category = out_.categories.intern(category);
        line.tag = out_.tags.intern(tag);
        if (!passes(line.category, line.tag))
            return;
        line.txnID = txnID;
        line.cents = cents;
        line.account = slot;
        line.date = date;
        line.payee = payee;
        line.memo = memo;
        sink_(line);
    }

    bool passes(int category, int tag)
    {
        if (!config_.categories.isEmpty()
            && !categoryVerdicts_.passes(
                category, out_.categories, [this](const QString& text) { return coveredCategory(text); }))
            return false;
        return tags_.isEmpty()
            || tagVerdicts_.passes(tag, out_.tags, [this](const QString& text) { return wantedTags(text); });
    }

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
    ReportTexts& out_;
    const LineSink& sink_;
    QHash<qint64, qint32> slots_;
    QSet<QByteArray> payees_;
    QSet<QString> tags_;
    TextVerdicts categoryVerdicts_;
    TextVerdicts tagVerdicts_;
    std::vector<qint32> denseSlots_;
    std::vector<Parent> parents_;
    size_t nextParent_ = 0;
};

// The two halves of the line statement: unsplit transactions that are not transfers, then the
// split lines that are not transfers. Columns nobody reads are not fetched.
// The columns of a line as fold arguments; the ones nobody reads are not fetched.
class LineColumns {
public:
    explicit LineColumns(unsigned columns)
        : columns_(columns)
    {
    }
    QString operator()(ReportColumn column, const char* sql) const
    {
        return QString::fromLatin1((columns_ & column) ? sql : "NULL");
    }
    // id, account_id, amount, date, payee, category, tag, memo.
    QString line(const char* amount, const char* category, const char* tag, const char* memo) const
    {
        const LineColumns& column = *this;
        return QStringList {QStringLiteral("t.id"), QStringLiteral("t.account_id"),
            QString::fromLatin1(amount), column(dateColumn, "t.date"), column(payeeColumn, "t.payee"),
            column(categoryColumn, category), column(tagColumn, tag), column(memoColumn, memo)}
            .join(QStringLiteral(", "));
    }

private:
    unsigned columns_;
};

// A range that starts somewhere: unsplit transactions that are not transfers, then split lines
// that are not transfers joined with their transactions, which the date index finds quickly.
QStringList rangeStatements(const LineColumns& columns, const QString& condition)
{
    return {QStringLiteral("SELECT COUNT(vesmor_fold(%1))\nFROM transactions t\n"
                           "WHERE t.split_count = 0 AND t.transfer_account = '' AND NOT %3 AND %2")
                .arg(columns.line("t.amount_cents", "t.category", "t.tag", "t.memo"), condition,
                    OpeningBalance::sqlCondition()),
        QStringLiteral("SELECT COUNT(vesmor_fold(%1))\n"
                       "FROM splits s JOIN transactions t ON t.id = s.txn_id\n"
                       "WHERE s.transfer_account = '' AND %2")
            .arg(columns.line("s.amount_cents", "s.category", "s.tag",
                     "CASE WHEN s.memo <> '' THEN s.memo ELSE t.memo END"),
                condition)};
}

void scanRange(Database& db, LineScan& scan, const LineColumns& columns, const QString& condition,
    const QList<DbValue>& args)
{
    const auto take = [&scan](const FoldedRow& row) { scan.takeLine(row); };
    for (const QString& statement : rangeStatements(columns, condition))
        foldRows(db, statement, args, 8, take);
}

// Days per range when a span of days is read side by side.
constexpr int daysPerRange = 12;

// scanRange over the days from `from` to `to`, cut into ranges of days that a big book reads
// side by side: the same lines in the same order.
void scanDays(
    Database& db, LineScan& scan, const LineColumns& columns, const QString& from, const QString& to)
{
    const QList<DbValue> bounds = dayRangeBounds(from, to, daysPerRange);
    const auto take = [&scan](const auto& row) { scan.takeLine(row); };
    for (const QString& statement : rangeStatements(columns, QStringLiteral("t.date >= ? AND t.date < ?")))
        foldRowsInSpans(db, "transactions", statement, {}, bounds, 8, take);
}

// The whole book: the same lines in the same order, but the split lines are matched with their
// transactions in memory. Looking each transaction up from its split line would take longer than
// reading every row of the book. Without a date bound both tables are read in rowid order, and
// so in ranges side by side.
void scanWholeBook(Database& db, LineScan& scan, const LineColumns& columns, const QString& condition,
    const QList<DbValue>& args)
{
    const QString transactions
        = QStringLiteral("SELECT COUNT(vesmor_fold(%1, t.split_count))\nFROM transactions t\n"
                         "WHERE (t.split_count <> 0 OR t.transfer_account = '') AND NOT %3 AND %2")
              .arg(columns.line("t.amount_cents", "t.category", "t.tag", "t.memo"), condition,
                  OpeningBalance::sqlCondition());
    const QString splits = QStringLiteral("SELECT COUNT(vesmor_fold(s.txn_id, s.amount_cents, %1, %2, %3))\n"
                                          "FROM splits s WHERE s.transfer_account = ''")
                               .arg(columns(categoryColumn, "s.category"), columns(tagColumn, "s.tag"),
                                   columns(memoColumn, "s.memo"));
    const auto takeTransaction = [&scan](const auto& row) { scan.takeTransaction(row); };
    const auto takeSplit = [&scan](const auto& row) { scan.takeSplit(row); };
    if (args.isEmpty()) {
        foldRowsInRanges(db, "transactions", transactions + QStringLiteral(" AND t.id BETWEEN ? AND ?"), {},
            9, takeTransaction);
        scan.parentsTaken();
        foldRowsInRanges(
            db, "splits", splits + QStringLiteral(" AND s.id BETWEEN ? AND ?"), {}, 5, takeSplit);
        return;
    }
    foldRows(db, transactions, args, 9, takeTransaction);
    scan.parentsTaken();
    foldRows(db, splits, {}, 5, takeSplit);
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

QStringList reportAccountsKey(AppStore& store)
{
    return reportAccountsKey(reportAccounts(store));
}

QStringList reportAccountsKey(const QList<ReportAccount>& accounts)
{
    QStringList key;
    for (const ReportAccount& account : accounts) {
        key.append(QStringLiteral("%1 %2 %3")
                       .arg(account.id)
                       .arg(AccountKinds::rawValue(account.kind))
                       .arg(account.hidden));
    }
    return key;
}

QSet<qint64> reportAccountIDs(AppStore& store, const ReportConfig& config)
{
    return reportAccountIDs(config, reportAccounts(store));
}

QList<ReportCategory> reportCategories(AppStore& store)
{
    return quietQuery<ReportCategory>(store,
        QStringLiteral("SELECT name, is_tax, tax_form FROM categories ORDER BY name COLLATE NOCASE"), {},
        [](const Database::Row& row) {
            return ReportCategory {row.text(0), row.int64(1) != 0, row.text(2)};
        });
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
        QStringLiteral(
            "SELECT DISTINCT payee FROM transactions WHERE payee <> '' ORDER BY payee COLLATE NOCASE"),
        {}, [](const Database::Row& row) { return row.text(0); });
}

QHash<qint64, qint64> balancesFromSums(AppStore& store, const QHash<qint64, qint64>& sums, const QString& day)
{
    QHash<qint64, bool> valuation;
    for (const ReportAccount& account : reportAccounts(store))
        valuation.insert(account.id, AccountKinds::isValuation(account.kind));
    QHash<qint64, qint64> balances;
    for (auto sum = sums.cbegin(); sum != sums.cend(); ++sum) {
        const auto kind = valuation.constFind(sum.key());
        if (kind != valuation.constEnd() && !kind.value())
            balances.insert(sum.key(), sum.value());
    }
    struct Value {
        qint64 account;
        qint64 cents;
    };
    const QList<Value> values = quietQuery<Value>(store,
        QStringLiteral("SELECT v.account_id, v.value_cents FROM valuations v\n"
                       "WHERE v.id = (SELECT v2.id FROM valuations v2 WHERE v2.account_id = v.account_id AND "
                       "v2.date <= ?\n"
                       "              ORDER BY v2.date DESC, v2.id DESC LIMIT 1)"),
        {day}, [](const Database::Row& row) {
            return Value {row.int64(0), row.int64(1)};
        });
    for (const Value& value : values) {
        const auto kind = valuation.constFind(value.account);
        if (kind != valuation.constEnd() && kind.value())
            balances.insert(value.account, value.cents);
    }
    return balances;
}

namespace {

// How far from the day of the store's balances a day may lie for its sums to be derived from the
// rows in between: past a few months the index walk over those rows costs more than one pass
// over the whole table.
constexpr qint64 nearbyDays = 92;

// Every account's sum of transactions up to each of `days`, derived from the store's balances
// (summed to the day of its last reload) and the rows dated between that day and the earliest
// of `days`; accounts without a transaction up to a day are left out of its sums, as in the
// full pass. Nothing when the store's balances cannot serve: the file changed since they were
// summed, a day lies too far from theirs, or a sum does not fit.
std::optional<QList<QHash<qint64, qint64>>> sumsNearBalancesDay(
    AppStore& store, Database& db, const QStringList& days)
{
    const std::optional<QString> anchor = store.balancesDay();
    if (!anchor || days.isEmpty())
        return std::nullopt;
    const QDate anchorDate = QDate::fromString(*anchor, Qt::ISODate);
    QString from = *anchor;
    for (const QString& day : days) {
        const QDate date = QDate::fromString(day, Qt::ISODate);
        if (!anchorDate.isValid() || !date.isValid() || std::abs(date.daysTo(anchorDate)) > nearbyDays)
            return std::nullopt;
        from = std::min(from, day);
    }
    QList<QHash<qint64, qint64>> sums(days.size());
    QList<QHash<qint64, qint64>> counts(days.size());
    for (const Account& account : store.accounts()) {
        if (AccountKinds::isValuation(account.kind))
            continue;
        for (qsizetype day = 0; day < days.size(); ++day) {
            sums[day].insert(account.id, account.balanceCents);
            counts[day].insert(account.id, account.txnCount);
        }
    }
    try {
        Database::Statement statement = db.prepare(
            QStringLiteral("SELECT account_id, amount_cents, date FROM transactions WHERE date > ?"));
        statement.bind({from});
        while (statement.step()) {
            const qint64 account = statement.int64(0);
            if (!sums.first().contains(account))
                continue;
            const qint64 cents = statement.int64(1);
            const QString date = statement.text(2);
            for (qsizetype day = 0; day < days.size(); ++day) {
                qint64& sum = sums[day][account];
                if (date > days.at(day)) {
                    --counts[day][account];
                    if (date <= *anchor)
                        sum = minusCents(sum, cents);
                } else if (date > *anchor) {
                    addCents(sum, cents);
                }
            }
        }
    } catch (const UserError&) {
        // The full pass decides: its sums, or its overflow.
        return std::nullopt;
    }
    for (qsizetype day = 0; day < days.size(); ++day) {
        for (auto count = counts.at(day).cbegin(); count != counts.at(day).cend(); ++count) {
            if (count.value() <= 0)
                sums[day].remove(count.key());
        }
    }
    return sums;
}

} // namespace

QList<QHash<qint64, qint64>> balancesAsOf(AppStore& store, const QStringList& days)
{
    QList<QHash<qint64, qint64>> sums(days.size());
    Database* db = store.db();
    if (std::optional<QList<QHash<qint64, qint64>>> near
        = db ? sumsNearBalancesDay(store, *db, days) : std::nullopt) {
        sums = std::move(*near);
    } else if (db) {
        // One pass over the table in its stored order, the days compared by SQLite itself: far
        // quicker on a big book than summing each account through an index.
        QStringList upTo;
        QList<DbValue> args;
        for (const QString& day : days) {
            upTo << QStringLiteral("date <= ?");
            args << day;
        }
        try {
            foldRows(*db,
                QStringLiteral("SELECT COUNT(vesmor_fold(account_id, amount_cents, %1)) FROM transactions")
                    .arg(upTo.join(QStringLiteral(", "))),
                args, 2 + int(days.size()), [&sums](const FoldedRow& row) {
                    for (qsizetype day = 0; day < sums.size(); ++day) {
                        if (row.int64(2 + int(day)) != 0)
                            addCents(sums[day][row.int64(0)], row.int64(1));
                    }
                });
        } catch (const Database::Error&) {
            // A sum that cannot be read is no sum: the valuations still count.
            sums = QList<QHash<qint64, qint64>>(days.size());
        }
    }
    QList<QHash<qint64, qint64>> balances;
    for (qsizetype day = 0; day < days.size(); ++day)
        balances << balancesFromSums(store, sums.at(day), days.at(day));
    return balances;
}

QHash<qint64, qint64> balancesAsOf(AppStore& store, const QString& day)
{
    return balancesAsOf(store, QStringList {day}).value(0);
}

// With `firstDay`, only the lines of the days from it on (compared as texts, so that it may be the
// key of a month).
void scanReportLinesOn(Database& db, const ReportConfig& config, const QList<ReportAccount>& accounts,
    const DayBounds& bounds, unsigned columns, ReportTexts& texts, const std::optional<QString>& firstDay,
    const LineSink& sink)
{
    DayBounds range = bounds;
    const bool fromDay = firstDay && (!range.from || *firstDay > *range.from);
    if (fromDay)
        range.from = firstDay;
    QString condition = QStringLiteral("1=1");
    QList<DbValue> args;
    if (range.from) {
        // The days after a change are mostly few, which the planner cannot know: told so, it finds
        // them through the date index instead of looking up the transaction of every split line.
        condition += fromDay ? QStringLiteral(" AND likelihood(t.date >= ?, 0.01)")
                             : QStringLiteral(" AND t.date >= ?");
        args.append(*range.from);
    }
    if (range.to) {
        condition += QStringLiteral(" AND t.date <= ?");
        args.append(*range.to);
    }
    LineScan scan(config, accounts, texts, sink);
    const LineColumns fetched(columnsFor(config, columns));
    if (range.from && range.to && !fromDay)
        scanDays(db, scan, fetched, *range.from, *range.to);
    else if (range.from)
        scanRange(db, scan, fetched, condition, args);
    else
        scanWholeBook(db, scan, fetched, condition, args);
}

namespace {

// scanReportLinesOn over the configuration's days, on the store's connection. False when a query
// failed.
bool scanLines(AppStore& store, const ReportConfig& config, unsigned columns, ReportTexts& texts,
    const std::optional<QString>& firstDay, const LineSink& sink)
{
    Database* db = store.db();
    if (!db)
        return true;
    try {
        scanReportLinesOn(
            *db, config, reportAccounts(store), config.bounds(), columns, texts, firstDay, sink);
        return true;
    } catch (const Database::Error& error) {
        store.setErrorMessage(error.message());
        return false;
    }
}

} // namespace

void scanReportLines(
    AppStore& store, const ReportConfig& config, unsigned columns, ReportTexts& texts, const LineSink& sink)
{
    scanLines(store, config, columns, texts, std::nullopt, sink);
}

bool scanReportLinesFrom(AppStore& store, const ReportConfig& config, unsigned columns, ReportTexts& texts,
    const std::optional<QString>& firstDay, const LineSink& sink)
{
    return scanLines(store, config, columns, texts, firstDay, sink);
}

ReportLineList reportLines(AppStore& store, const ReportConfig& config, unsigned columns)
{
    ReportLineList lines;
    ReportLineList::Storage& storage = lines.writableStorage();
    scanReportLines(store, config, columns, storage,
        [&storage](const PackedLine& line) { storage.lines.push_back(line); });
    return lines;
}

} // namespace vesmor
