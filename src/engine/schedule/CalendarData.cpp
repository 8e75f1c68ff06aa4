#include "schedule/CalendarData.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "core/MoneyTotal.h"
#include "core/TextPool.h"
#include "database/BesideReading.h"
#include "database/ConnectionSerial.h"
#include "database/Database.h"
#include "reports/ReportQueries.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduledOccurrences.h"
#include "store/AppStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace vesmor {

namespace {

// A transaction row of the stretch. Its texts are shared with the rows of the same day or payee,
// and the category and tag are read only when a filter asks for them.
struct CalRow {
    qint64 id = 0;
    qint64 account = 0;
    QString date;
    QString payee;
    qint64 cents = 0;
    QString category;
    QString tag;
    bool isTransfer = false;
    qint64 splitCount = 0;
};

struct Occurrence {
    const ScheduledItem* item = nullptr;
    qint64 index = 0;
    QDate date;
};

struct ValueRow {
    qint64 account = 0;
    qint64 id = 0;
    QString date;
    qint64 value = 0;
    std::optional<qint64> previous;
};

// Runs one read; a failure gives no rows and keeps its text, so that the caller can say the data
// is incomplete instead of drawing wrong balances from it.
template<class T, class Map>
QList<T> read(Database& db, const QString& sql, const QList<DbValue>& args, Map map, QString& failure)
{
    try {
        return db.query<T>(sql, args, map);
    } catch (const UserError& error) {
        if (failure.isEmpty())
            failure = error.message();
        return {};
    }
}

// The accounts a calendar counts, and what it needs to know of every listed account.
struct AccountScope {
    QSet<qint64> counted;
    QHash<qint64, QString> names;
    QHash<qint64, AccountKind> kinds;

    bool isValuation(qint64 account) const
    {
        const auto kind = kinds.constFind(account);
        return kind != kinds.cend() && AccountKinds::isValuation(*kind);
    }
};

AccountScope accountScope(AppStore& store, const ReportConfig& config)
{
    AccountScope scope;
    const QList<ReportAccount> accounts = reportAccounts(store);
    for (const ReportAccount& account : accounts) {
        scope.names.insert(account.id, account.name);
        scope.kinds.insert(account.id, account.kind);
    }
    scope.counted = reportAccountIDs(config, accounts);
    return scope;
}

// The entry filter of a configuration: categories and payees match exactly, tags are contained
// in the entry's tag text.
class EntryFilter {
public:
    EntryFilter(const ReportConfig& config, const QSet<qint64>& counted)
        : counted_(counted)
        , categories_(config.categories.cbegin(), config.categories.cend())
        , payees_(config.payees.cbegin(), config.payees.cend())
        , tags_(config.tags)
        , tagMatchAll_(config.tagMatchAll)
    {
    }

    bool isActive() const { return !categories_.isEmpty() || !payees_.isEmpty() || !tags_.isEmpty(); }
    bool filtersCategories() const { return !categories_.isEmpty(); }
    bool filtersTags() const { return !tags_.isEmpty(); }

    bool passes(qint64 account, const QString& payee, const QStringList& categories, const QString& tag) const
    {
        if (!counted_.contains(account))
            return false;
        if (!categories_.isEmpty()
            && std::none_of(categories.cbegin(), categories.cend(),
                [this](const QString& category) { return categories_.contains(category); }))
            return false;
        if (!payees_.isEmpty() && !payees_.contains(payee))
            return false;
        if (tags_.isEmpty())
            return true;
        const auto contained
            = [&tag](const QString& wanted) { return tag.contains(wanted, Qt::CaseInsensitive); };
        return tagMatchAll_ ? std::all_of(tags_.cbegin(), tags_.cend(), contained)
                            : std::any_of(tags_.cbegin(), tags_.cend(), contained);
    }

private:
    const QSet<qint64>& counted_;
    QSet<QString> categories_;
    QSet<QString> payees_;
    QStringList tags_;
    bool tagMatchAll_;
};

bool isTransferCategory(const QString& category)
{
    const QString trimmed = category.trimmed();
    return trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

// Occurrence `index` and later of every series of a counted account, up to the last day.
QList<Occurrence> openOccurrences(
    const QList<ScheduledItem>& items, const QSet<qint64>& counted, const QDate& toDay)
{
    QList<Occurrence> list;
    for (const ScheduledItem& item : items) {
        if (!counted.contains(item.accountID))
            continue;
        const QList<QDate> dates = item.rule.occurrences(item.doneCount + 400, toDay);
        for (qint64 index = std::max<qint64>(item.doneCount, 0); index < dates.size(); ++index)
            list.append({&item, index, dates[index]});
    }
    return list;
}

// Recorded transactions and value changes first, occurrences last, each by falling size.
void sortDay(QList<CalendarEntry>& day)
{
    std::stable_sort(day.begin(), day.end(), [](const CalendarEntry& a, const CalendarEntry& b) {
        const bool aScheduled = a.kind == CalendarEntry::Kind::scheduled;
        const bool bScheduled = b.kind == CalendarEntry::Kind::scheduled;
        if (aScheduled != bScheduled)
            return bScheduled;
        return std::abs(a.amountCents) > std::abs(b.amountCents);
    });
}

// The summed value of the valuation accounts as the days go by. Days are asked in rising order,
// so every valuation row is passed once over the whole walk.
class ValuationCursor {
public:
    void add(qint64 account, const QString& date, qint64 cents) { lists_[account].append({date, cents}); }

    MoneyTotal advance(const QString& day)
    {
        MoneyTotal sum;
        for (auto it = lists_.begin(); it != lists_.end(); ++it) {
            Track& track = it.value();
            while (track.next < track.values.size() && track.values[track.next].first <= day)
                track.current = track.values[track.next++].second;
            sum += track.current;
        }
        return sum;
    }

private:
    struct Track {
        QList<QPair<QString, qint64>> values;
        qsizetype next = 0;
        qint64 current = 0;

        void append(const QPair<QString, qint64>& value) { values.append(value); }
    };
    QHash<qint64, Track> lists_;
};

// "t" and the transaction id, made in one allocation: a stretch has tens of thousands of rows.
QString transactionEntryID(qint64 id)
{
    char text[24] = {'t'};
    const std::to_chars_result end = std::to_chars(text + 1, text + sizeof text, id);
    return QString::fromLatin1(text, end.ptr - text);
}

CalendarEntry transactionEntry(const CalRow& row, const AccountScope& scope)
{
    CalendarEntry entry;
    entry.id = transactionEntryID(row.id);
    entry.kind = CalendarEntry::Kind::transaction;
    entry.txnID = row.id;
    entry.accountID = row.account;
    entry.accountName = scope.names.value(row.account);
    entry.date = row.date;
    entry.amountCents = row.cents;
    entry.isTransfer = row.isTransfer;
    if (!row.payee.isEmpty())
        entry.payee = row.payee;
    else
        entry.payee = entry.isTransfer ? QStringLiteral("Transfer") : QStringLiteral("(no payee)");
    return entry;
}

CalendarEntry occurrenceEntry(const Occurrence& occurrence, bool transfer, const AccountScope& scope)
{
    const ScheduledItem& item = *occurrence.item;
    CalendarEntry entry;
    entry.id = QStringLiteral("s%1-%2").arg(item.id).arg(occurrence.index);
    entry.kind = CalendarEntry::Kind::scheduled;
    // An id beyond the range the register can number has no row to select.
    entry.txnID = scheduledRowID(item.id, occurrence.index).value_or(0);
    entry.accountID = item.accountID;
    entry.accountName = scope.names.value(item.accountID);
    entry.date = DateUtil::iso(occurrence.date);
    entry.amountCents = item.amountCents;
    entry.isTransfer = transfer;
    if (!item.payee.isEmpty())
        entry.payee = item.payee;
    else
        entry.payee = transfer ? QStringLiteral("Transfer") : QStringLiteral("(scheduled)");
    return entry;
}

CalendarEntry valueEntry(const ValueRow& row, const AccountScope& scope)
{
    CalendarEntry entry;
    entry.id = QStringLiteral("v") + QString::number(row.id);
    entry.kind = CalendarEntry::Kind::investment;
    entry.accountID = row.account;
    entry.accountName = scope.names.value(row.account);
    entry.date = row.date;
    entry.amountCents = row.value - *row.previous;
    const auto name = scope.names.constFind(row.account);
    entry.payee
        = (name != scope.names.cend() ? *name : QStringLiteral("Investment")) + QStringLiteral(" value");
    return entry;
}

// Which texts of the rows a load needs besides the day and the payee.
struct RowTexts {
    bool category = false;
    bool tag = false;

    bool covers(const RowTexts& needed) const
    {
        return (category || !needed.category) && (tag || !needed.tag);
    }
};

// Appends the rows whose date text lies after `fromISO` (or on it, when `fromIncluded`) and
// before `toISO` (or on it, when `toIncluded`), in the order of the date index. Throws on failure.
void appendRows(Database& db, const QString& fromISO, bool fromIncluded, const QString& toISO,
    bool toIncluded, const RowTexts& texts, std::vector<CalRow>& rows)
{
    TextPool dates;
    TextPool payees;
    TextPool categories;
    TextPool tags;
    Database::Statement select = db.prepare(
        QStringLiteral("SELECT id, account_id, date, payee, amount_cents, category, tag, "
                       "transfer_account, split_count\nFROM transactions WHERE date %1 ? AND date %2 ?")
            .arg(fromIncluded ? QStringLiteral(">=") : QStringLiteral(">"),
                toIncluded ? QStringLiteral("<=") : QStringLiteral("<")));
    select.bind({fromISO, toISO});
    const Database::Row r = select.row();
    const auto text = [&r](TextPool& pool, int column) { return pool.text(pool.intern(r.bytes(column))); };
    while (select.step()) {
        rows.push_back(CalRow {r.int64(0), r.int64(1), text(dates, 2), text(payees, 3), r.int64(4),
            texts.category ? text(categories, 5) : QString(), texts.tag ? text(tags, 6) : QString(),
            !r.bytes(7).isEmpty(), r.int64(8)});
    }
}

} // namespace

// What a calendar's reading takes from the store: the accounts, the series and the store's summed
// balances, small enough to copy to a reading beside the window.
struct CalendarInputs {
    ReportConfig config;
    AccountScope scope;
    QList<ScheduledItem> items;
    int revision = -1;
    // The day up to which the store's balances sum every row, while they still tell the file.
    std::optional<QString> balancesDay;
    QHash<qint64, qint64> storeBalances; // of the accounts that are not valuations
};

// The rows of the last load, in the order of the date index, with the texts they were read with.
struct CalendarKeptRows {
    int revision = -1;
    QString fromISO;
    QString toISO;
    RowTexts texts;
    std::vector<CalRow> rows;
};

namespace {

// The rows from `fromISO` to `toISO`, none when the read failed. Kept rows of the same revision
// that overlap the stretch are taken as they are and only the days before and after them are
// read; what was read is kept.
std::shared_ptr<const CalendarKeptRows> readRows(Database& db, const QString& fromISO, const QString& toISO,
    const RowTexts& texts, int revision, CalendarOpeningCache* cache, QString& failure)
{
    const CalendarKeptRows* kept = cache ? cache->rows.get() : nullptr;
    if (kept
        && (kept->revision != revision || !kept->texts.covers(texts) || kept->fromISO > toISO
            || kept->toISO < fromISO))
        kept = nullptr;
    auto gathered = std::make_shared<CalendarKeptRows>(CalendarKeptRows {revision, fromISO, toISO, texts, {}});
    std::vector<CalRow>& rows = gathered->rows;
    try {
        if (!kept) {
            appendRows(db, fromISO, true, toISO, true, texts, rows);
        } else {
            rows.reserve(kept->rows.size());
            if (fromISO < kept->fromISO)
                appendRows(db, fromISO, true, kept->fromISO, false, texts, rows);
            for (const CalRow& row : kept->rows) {
                if (row.date >= fromISO && row.date <= toISO)
                    rows.push_back(row);
            }
            if (toISO > kept->toISO)
                appendRows(db, kept->toISO, false, toISO, true, texts, rows);
        }
    } catch (const UserError& error) {
        if (failure.isEmpty())
            failure = error.message();
        if (cache)
            cache->rows.reset();
        return std::make_shared<const CalendarKeptRows>();
    }
    if (cache)
        cache->rows = gathered;
    return gathered;
}

QHash<qint64, QStringList> readSplitCategories(
    Database& db, const QString& fromISO, const QString& toISO, QString& failure)
{
    QHash<qint64, QStringList> categories;
    read<int>(
        db,
        QStringLiteral("SELECT s.txn_id, s.category FROM splits s JOIN transactions t ON t.id = s.txn_id\n"
                       "WHERE t.date >= ? AND t.date <= ?"),
        {fromISO, toISO},
        [&categories](const Database::Row& r) {
            categories[r.int64(0)].append(r.text(1));
            return 0;
        },
        failure);
    return categories;
}

QList<ValueRow> readValueChanges(Database& db, const QString& fromISO, const QString& toISO, QString& failure)
{
    return read<ValueRow>(
        db,
        QStringLiteral("SELECT v.account_id, v.id, v.date, v.value_cents,\n"
                       "       (SELECT p.value_cents FROM valuations p\n"
                       "        WHERE p.account_id = v.account_id\n"
                       "          AND (p.date < v.date OR (p.date = v.date AND p.id < v.id))\n"
                       "        ORDER BY p.date DESC, p.id DESC LIMIT 1)\n"
                       "FROM valuations v WHERE v.date >= ? AND v.date <= ?"),
        {fromISO, toISO},
        [](const Database::Row& r) {
            return ValueRow {r.int64(0), r.int64(1), r.text(2), r.int64(3), r.optionalInt64(4)};
        },
        failure);
}

// Whether fewer of the book's days lie before `fromISO` than between it and today.
bool firstDayIsEarly(Database& db, const QString& fromISO)
{
    QString ignored;
    const QList<QString> oldest = read<QString>(
        db, QStringLiteral("SELECT MIN(date) FROM transactions"), {},
        [](const Database::Row& r) { return r.text(0); }, ignored);
    const QDate first = QDate::fromString(oldest.value(0), Qt::ISODate);
    const QDate from = QDate::fromString(fromISO, Qt::ISODate);
    return first.isValid() && from.isValid() && first.daysTo(from) < from.daysTo(DateUtil::today());
}

// The rows of the stretch in memory: sums over days inside it need no second read of the table.
struct WindowRows {
    const std::vector<CalRow>* rows = nullptr; // nothing when their read failed
    QString toISO;

    // Whether every row from the stretch's first day up to `lastISO` is held.
    bool reach(const QString& lastISO) const { return rows && lastISO <= toISO; }

    // Takes each account's rows from `fromISO` to `untilISO` (that day itself only when
    // `untilIncluded`) off its sum; an account without a sum gets one unless `onlyKnownAccounts`.
    void subtract(QHash<qint64, MoneyTotal>& sums, const QString& fromISO, const QString& untilISO,
        bool untilIncluded, bool onlyKnownAccounts) const
    {
        for (const CalRow& row : *rows) {
            if (row.date < fromISO || row.date > untilISO || (!untilIncluded && row.date == untilISO))
                continue;
            if (onlyKnownAccounts) {
                const auto sum = sums.find(row.account);
                if (sum != sums.end())
                    *sum -= row.cents;
            } else {
                sums[row.account] -= row.cents;
            }
        }
    }
};

// The sums before `fromISO` as the store's summed balances (every row up to its day) less the
// rows from that day on, or plus those after its day: in a book's newer half these are far fewer
// rows than everything before the day. Nothing while the file has changed since the store summed.
std::optional<QHash<qint64, MoneyTotal>> sumsFromStoreTotals(
    const CalendarInputs& inputs, Database& db, const QString& fromISO, const WindowRows& window)
{
    const std::optional<QString>& anchor = inputs.balancesDay;
    if (!anchor)
        return std::nullopt;
    QHash<qint64, MoneyTotal> sums;
    for (auto it = inputs.storeBalances.cbegin(); it != inputs.storeBalances.cend(); ++it)
        sums[it.key()] += it.value();
    const bool beforeAnchor = fromISO <= *anchor;
    if (beforeAnchor && window.reach(*anchor)) {
        window.subtract(sums, fromISO, *anchor, true, true);
        return sums;
    }
    QString failure;
    read<int>(
        db,
        beforeAnchor ? QStringLiteral("SELECT account_id, SUM(amount_cents) FROM transactions INDEXED BY "
                                      "idx_txn_date WHERE date >= ? AND date <= ? GROUP BY account_id")
                     : QStringLiteral("SELECT account_id, SUM(amount_cents) FROM transactions INDEXED BY "
                                      "idx_txn_date WHERE date > ? AND date < ? GROUP BY account_id"),
        beforeAnchor ? QList<DbValue> {fromISO, *anchor} : QList<DbValue> {*anchor, fromISO},
        [&sums, beforeAnchor](const Database::Row& r) {
            const auto sum = sums.find(r.int64(0));
            if (sum != sums.end() && beforeAnchor)
                *sum -= r.int64(1);
            else if (sum != sums.end())
                *sum += r.int64(1);
            return 0;
        },
        failure);
    if (!failure.isEmpty())
        return std::nullopt;
    return sums;
}

QHash<qint64, MoneyTotal> openingSums(const CalendarInputs& inputs, Database& db, const QString& fromISO,
    const WindowRows& window, CalendarOpeningCache* cache, QString& failure)
{
    const QString between = QStringLiteral("SELECT account_id, SUM(amount_cents) FROM transactions WHERE "
                                           "date >= ? AND date < ? GROUP BY account_id");
    const int revision = inputs.revision;
    if (cache && cache->revision == revision && !cache->fromISO.isEmpty()) {
        if (cache->fromISO == fromISO)
            return cache->sums;
        const bool earlier = fromISO < cache->fromISO;
        QHash<qint64, MoneyTotal> sums = cache->sums;
        QString moveFailure;
        if (earlier && window.reach(cache->fromISO))
            window.subtract(sums, fromISO, cache->fromISO, false, false);
        else
            read<int>(
                db, between, {earlier ? fromISO : cache->fromISO, earlier ? cache->fromISO : fromISO},
                [&](const Database::Row& r) {
                    if (earlier)
                        sums[r.int64(0)] -= r.int64(1);
                    else
                        sums[r.int64(0)] += r.int64(1);
                    return 0;
                },
                moveFailure);
        if (moveFailure.isEmpty()) {
            cache->fromISO = fromISO;
            cache->sums = sums;
            return sums;
        }
    }
    QHash<qint64, MoneyTotal> sums;
    QString readFailure;
    const auto sumBefore = [&](const QString& sql) {
        sums.clear();
        readFailure.clear();
        read<int>(
            db, sql, {fromISO},
            [&sums](const Database::Row& r) {
                sums[r.int64(0)] += r.int64(1);
                return 0;
            },
            readFailure);
    };
    // SQLite plans the grouped sum over an account index and then looks up every row of the
    // book. When the first day lies in the older half of the book's dates, the date index reads
    // only the rows before it; the plain statement decides when that index cannot be used.
    const bool early = firstDayIsEarly(db, fromISO);
    std::optional<QHash<qint64, MoneyTotal>> fromTotals
        = early ? std::nullopt : sumsFromStoreTotals(inputs, db, fromISO, window);
    if (fromTotals)
        sums = std::move(*fromTotals);
    else if (early)
        sumBefore(
            QStringLiteral("SELECT account_id, SUM(amount_cents) FROM transactions INDEXED BY idx_txn_date "
                           "WHERE date < ? GROUP BY account_id"));
    if (!fromTotals && (!early || !readFailure.isEmpty()))
        sumBefore(QStringLiteral(
            "SELECT account_id, SUM(amount_cents) FROM transactions WHERE date < ? GROUP BY account_id"));
    // SQLite refuses a sum past what its integers hold: such a book's rows are summed here, wide.
    if (!fromTotals && !readFailure.isEmpty())
        sumBefore(QStringLiteral("SELECT account_id, amount_cents FROM transactions WHERE date < ?"));
    if (cache)
        *cache = readFailure.isEmpty() ? CalendarOpeningCache {revision, fromISO, sums, cache->rows}
                                       : CalendarOpeningCache {-1, {}, {}, cache->rows};
    if (!readFailure.isEmpty() && failure.isEmpty())
        failure = readFailure;
    return sums;
}

struct BalanceInputs {
    const CalendarInputs& inputs;
    const std::vector<CalRow>& rows;
    bool rowsRead;
    const QList<Occurrence>& occurrences;
    const QList<CalendarEntry>& valueEntries;
    QDate fromDay;
    QDate toDay;
    CalendarOpeningCache* cache;
};

void computeBalances(
    Database& db, const AccountScope& scope, const BalanceInputs& in, CalendarMonthData& data)
{
    const QString fromISO = DateUtil::iso(in.fromDay);
    const QString toISO = DateUtil::iso(in.toDay);
    const QString todayISO = DateUtil::todayISO();
    const auto countsInBalance
        = [&scope](qint64 account) { return scope.counted.contains(account) && !scope.isValuation(account); };

    QString failure;
    MoneyTotal opening;
    const WindowRows window {in.rowsRead ? &in.rows : nullptr, toISO};
    const QHash<qint64, MoneyTotal> sums
        = openingSums(in.inputs, db, fromISO, window, in.cache, failure);
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (countsInBalance(it.key()))
            opening += it.value();
    }

    QHash<QString, MoneyTotal> movements;
    MoneyTotal* dayMovement = nullptr;
    QString movementDay;
    for (const CalRow& row : in.rows) {
        if (!countsInBalance(row.account))
            continue;
        if (!dayMovement || row.date != movementDay) {
            dayMovement = &movements[row.date];
            movementDay = row.date;
            data.hasActivity.insert(row.date);
        }
        *dayMovement += row.cents;
    }
    for (const Occurrence& occurrence : in.occurrences) {
        if (!countsInBalance(occurrence.item->accountID))
            continue;
        const QString day = DateUtil::iso(occurrence.date);
        const QString effective = std::max(day, todayISO);
        if (effective < fromISO)
            opening += occurrence.item->amountCents;
        else
            movements[effective] += occurrence.item->amountCents;
        if (day >= fromISO)
            data.hasActivity.insert(day);
    }
    for (const CalendarEntry& entry : in.valueEntries)
        data.hasActivity.insert(entry.date);

    ValuationCursor cursor;
    read<int>(
        db,
        QStringLiteral("SELECT account_id, date, value_cents FROM valuations WHERE date <= ? ORDER BY "
                       "account_id, date, id"),
        {toISO},
        [&](const Database::Row& r) {
            const qint64 account = r.int64(0);
            if (scope.counted.contains(account) && scope.isValuation(account))
                cursor.add(account, r.text(1), r.int64(2));
            return 0;
        },
        failure);
    if (!failure.isEmpty()) {
        // A missing opening sum or value list would shift every total of the stretch.
        data.failure = failure;
        return;
    }

    const QDate dayBefore = in.fromDay.addDays(-1);
    MoneyTotal previous = opening;
    previous += cursor.advance(DateUtil::iso(dayBefore.isValid() ? dayBefore : in.fromDay));
    MoneyTotal running = opening;
    for (QDate day = in.fromDay; day.isValid() && day <= in.toDay; day = day.addDays(1)) {
        const QString text = DateUtil::iso(day);
        running += movements.value(text);
        MoneyTotal total = running;
        total += cursor.advance(text);
        // A balance past what amounts hold is left out rather than shown wrapped round, and so
        // is its change.
        const std::optional<qint64> balance = total.value();
        const std::optional<qint64> before = previous.value();
        if (balance)
            data.balances.insert(text, *balance);
        if (balance && before)
            data.changes.insert(
                text, *before == 0 ? 0.0 : (double(*balance) - double(*before)) / std::abs(double(*before)) * 100.0);
        previous = total;
    }
}

} // namespace

std::shared_ptr<const CalendarInputs> calendarInputs(AppStore& store, const ReportConfig& config)
{
    auto inputs = std::make_shared<CalendarInputs>();
    inputs->config = config;
    inputs->scope = accountScope(store, config);
    inputs->items = schedules(store);
    inputs->revision = store.revision();
    inputs->balancesDay = store.balancesDay();
    if (inputs->balancesDay) {
        for (const Account& account : store.accounts()) {
            if (!AccountKinds::isValuation(account.kind))
                inputs->storeBalances.insert(account.id, account.balanceCents);
            // The store holds a balance past what amounts hold at the bound: no sum can start
            // from it.
            if (account.balanceCents == std::numeric_limits<qint64>::max()
                || account.balanceCents == std::numeric_limits<qint64>::min())
                inputs->balancesDay.reset();
        }
        if (!inputs->balancesDay)
            inputs->storeBalances.clear();
    }
    return inputs;
}

CalendarMonthData calendarData(AppStore& store, const ReportConfig& config, const QDate& from,
    const QDate& to, bool transactions, bool balances, bool investments, CalendarOpeningCache* cache)
{
    Database* db = store.db();
    if (!db)
        return {};
    return calendarDataOn(*db, *calendarInputs(store, config), from, to, transactions, balances, investments, cache);
}

CalendarMonthData calendarDataOn(Database& db, const CalendarInputs& inputs, const QDate& from,
    const QDate& to, bool transactions, bool balances, bool investments, CalendarOpeningCache* cache)
{
    CalendarMonthData data;
    const QString fromISO = DateUtil::iso(from);
    const QString toISO = DateUtil::iso(to);
    const AccountScope& scope = inputs.scope;
    const EntryFilter filter(inputs.config, scope.counted);

    QString failure;
    const std::shared_ptr<const CalendarKeptRows> loaded = readRows(db, fromISO, toISO,
        {filter.filtersCategories(), filter.filtersTags()}, inputs.revision, cache, failure);
    const std::vector<CalRow>& rows = loaded->rows;
    const bool rowsRead = failure.isEmpty();
    const QHash<qint64, QStringList> splitCategories = filter.filtersCategories()
        ? readSplitCategories(db, fromISO, toISO, failure)
        : QHash<qint64, QStringList> {};

    const QList<Occurrence> occurrences = openOccurrences(inputs.items, scope.counted, to);
    if (transactions) {
        // Rows come day by day: the day's list is looked up when the day changes.
        QList<CalendarEntry>* dayEntries = nullptr;
        QString entriesDay;
        for (const CalRow& row : rows) {
            const QStringList categories = !filter.filtersCategories() ? QStringList()
                : row.splitCount < 1                                   ? QStringList {row.category}
                                                                       : splitCategories.value(row.id);
            if (!filter.passes(row.account, row.payee, categories, row.tag))
                continue;
            if (!dayEntries || row.date != entriesDay) {
                dayEntries = &data.entries[row.date];
                entriesDay = row.date;
            }
            dayEntries->append(transactionEntry(row, scope));
        }
        for (const Occurrence& occurrence : occurrences) {
            if (occurrence.date < from)
                continue;
            const ScheduledItem& item = *occurrence.item;
            const bool transfer = isTransferCategory(item.category);
            const QStringList categories = transfer ? QStringList {QString()} : QStringList {item.category};
            if (filter.passes(item.accountID, item.payee, categories, item.tag)) {
                const CalendarEntry entry = occurrenceEntry(occurrence, transfer, scope);
                data.entries[entry.date].append(entry);
            }
        }
    }

    QList<CalendarEntry> valueEntries;
    if (investments && !filter.isActive()) {
        for (const ValueRow& row : readValueChanges(db, fromISO, toISO, failure)) {
            if (scope.counted.contains(row.account) && row.previous && *row.previous != row.value)
                valueEntries.append(valueEntry(row, scope));
        }
        for (const CalendarEntry& entry : valueEntries)
            data.entries[entry.date].append(entry);
    }

    for (QList<CalendarEntry>& day : data.entries)
        sortDay(day);

    if (balances) {
        computeBalances(
            db, scope, {inputs, rows, rowsRead, occurrences, valueEntries, from, to, cache}, data);
        if (!rowsRead) {
            data.balances.clear();
            data.changes.clear();
        }
    }
    if (data.failure.isEmpty())
        data.failure = failure;
    return data;
}

namespace {

// What a calendar's load was asked for, with what tells the state of the file.
struct CalendarAsked {
    quint64 connection = 0;
    int revision = -1;
    ReportConfig config;
    QDate from;
    QDate to;
    bool transactions = false;
    bool balances = false;
    bool investments = false;
    QString today; // occurrences that are past count on today

    bool operator==(const CalendarAsked&) const = default;
};

struct CalendarRead {
    CalendarMonthData data;
    CalendarOpeningCache cache;
};

} // namespace

struct CalendarLoads::Reading {
    CalendarAsked asked;
    BesideReading<CalendarRead> beside;
};

CalendarLoads::CalendarLoads() = default;
CalendarLoads::~CalendarLoads() = default;

std::optional<CalendarMonthData> CalendarLoads::atHand(AppStore& store, const ReportConfig& config,
    const QDate& from, const QDate& to, bool transactions, bool balances, bool investments)
{
    Database* db = store.db();
    if (!db) {
        reading_.reset();
        return CalendarMonthData();
    }
    const CalendarAsked asked {connectionSerial(*db), store.revision(), config, from, to, transactions,
        balances, investments, DateUtil::todayISO()};
    if (reading_ && reading_->asked == asked) {
        if (std::optional<CalendarRead> read = reading_->beside.take()) {
            reading_.reset();
            cache_ = std::move(read->cache);
            return std::move(read->data);
        }
        if (reading_->beside.underway())
            return std::nullopt;
    }
    // A reading of other arguments, or of an older state of the file, is left to finish into
    // nothing.
    reading_.reset();
    const std::shared_ptr<const CalendarInputs> inputs = calendarInputs(store, config);
    auto reading = std::make_unique<Reading>();
    reading->asked = asked;
    // Each pass starts from the kept rows and sums as they were: a pass cut short for a commit
    // leaves nothing of its own behind for the next.
    const bool started = reading->beside.start(*db,
        [inputs, from, to, transactions, balances, investments, kept = cache_](Database& reader) {
            CalendarRead read;
            read.cache = kept;
            read.data = calendarDataOn(reader, *inputs, from, to, transactions, balances, investments, &read.cache);
            return read;
        });
    if (started) {
        reading_ = std::move(reading);
        return std::nullopt;
    }
    return calendarDataOn(*db, *inputs, from, to, transactions, balances, investments, &cache_);
}

bool CalendarLoads::reading() const
{
    return reading_ != nullptr;
}

std::optional<QHash<QString, CalendarDayKinds>> calendarDayKinds(
    AppStore& store, const ReportConfig& config, const QDate& from, const QDate& to)
{
    std::optional<QHash<QString, CalendarDayKinds>> days
        = transactionDayKinds(store, config, DateUtil::iso(from), to);
    if (days && store.db())
        addOccurrenceDayKinds(store, config, from, to, *days);
    return days;
}

std::optional<QSet<qint64>> dayKindAccounts(AppStore& store, const ReportConfig& config)
{
    const AccountScope scope = accountScope(store, config);
    if (EntryFilter(config, scope.counted).isActive())
        return std::nullopt;
    return scope.counted;
}

QHash<QString, CalendarDayKinds> transactionDayKindsOn(
    Database& db, const QString& fromDay, const QDate& to, const QSet<qint64>& counted)
{
    // A day's kinds are those of its counted rows: a transfer, else the amount's sign as the
    // rows read it (a whole number of cents); a row of zero still gives its day a key. The
    // account test is kept off the account index ("+"): the date index then gives the rows in
    // day order, and the days need no sorting.
    QList<DbValue> args {fromDay, DateUtil::iso(to)};
    QStringList marks;
    for (qint64 account : counted) {
        marks.append(QStringLiteral("?"));
        args.append(account);
    }
    QHash<QString, CalendarDayKinds> days;
    const QString sql = QStringLiteral(
        "SELECT date, MAX(length(transfer_account) > 0),\n"
        "       MAX(length(transfer_account) = 0 AND CAST(amount_cents AS INTEGER) < 0),\n"
        "       MAX(length(transfer_account) = 0 AND CAST(amount_cents AS INTEGER) > 0)\n"
        "FROM transactions WHERE date >= ? AND date <= ? AND +account_id IN (%1) GROUP BY date")
                            .arg(marks.join(QLatin1Char(',')));
    Database::Statement select = db.prepare(sql);
    select.bind(args);
    const Database::Row row = select.row();
    while (select.step())
        days.insert(row.text(0), CalendarDayKinds {row.int64(2) != 0, row.int64(3) != 0, row.int64(1) != 0});
    return days;
}

std::optional<QHash<QString, CalendarDayKinds>> transactionDayKinds(
    AppStore& store, const ReportConfig& config, const QString& fromDay, const QDate& to)
{
    Database* db = store.db();
    if (!db)
        return QHash<QString, CalendarDayKinds> {};
    const std::optional<QSet<qint64>> counted = dayKindAccounts(store, config);
    if (!counted)
        return std::nullopt;
    try {
        return transactionDayKindsOn(*db, fromDay, to, *counted);
    } catch (const UserError&) {
        return std::nullopt;
    }
}

void addOccurrenceDayKinds(AppStore& store, const ReportConfig& config, const QDate& from, const QDate& to,
    QHash<QString, CalendarDayKinds>& days)
{
    const AccountScope scope = accountScope(store, config);
    const QList<ScheduledItem> items = schedules(store);
    for (const Occurrence& occurrence : openOccurrences(items, scope.counted, to)) {
        if (occurrence.date < from)
            continue;
        const ScheduledItem& item = *occurrence.item;
        CalendarDayKinds& day = days[DateUtil::iso(occurrence.date)];
        if (isTransferCategory(item.category))
            day.transfer = true;
        else if (item.amountCents < 0)
            day.expense = true;
        else if (item.amountCents > 0)
            day.income = true;
    }
}

} // namespace vesmor
