#include "graphs/BalanceTable.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "core/MoneyTotal.h"
#include "core/UserError.h"
#include "database/BesideReading.h"
#include "database/ChangeFollower.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <vector>

namespace vesmor {

namespace {

struct HistoryPoint {
    QDate date;
    qint64 cents = 0;
};

struct History {
    QList<HistoryPoint> points; // ascending by date
    bool isValuation = false;
    // The first day whose balance is past what amounts hold: from it on the balance is left out
    // rather than shown wrapped round.
    QDate tooLargeFrom;
};

constexpr int kWeeklySpanLimit = 400;

QDate readDay(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

History valuationHistory(Database& db, qint64 accountID)
{
    History history {.points = {}, .isValuation = true, .tooLargeFrom = {}};
    db.query(
        QStringLiteral("SELECT date, value_cents FROM valuations WHERE account_id = ? ORDER BY date, id"),
        {accountID}, [&](const Database::Row& row) {
            const QDate day = readDay(row.text(0));
            if (day.isValid())
                history.points.append({day, row.int64(1)});
            return 0;
        });
    return history;
}

History transactionHistory(Database& db, qint64 accountID)
{
    History history;
    MoneyTotal total;
    // A day that does not read still moves the running total of the days after it.
    db.query(QStringLiteral("SELECT date, SUM(amount_cents) FROM transactions\n"
                            "WHERE account_id = ? AND date <= ? GROUP BY date ORDER BY date"),
        {accountID, DateUtil::todayISO()}, [&](const Database::Row& row) {
            total += row.int64(1);
            const QDate day = readDay(row.text(0));
            if (!day.isValid() || history.tooLargeFrom.isValid())
                return 0;
            if (const std::optional<qint64> balance = total.value())
                history.points.append({day, *balance});
            else
                history.tooLargeFrom = day;
            return 0;
        });
    return history;
}

History textOrderedHistory(Database& db, qint64 accountID)
{
    try {
        return transactionHistory(db, accountID);
    } catch (const UserError&) {
        return {};
    }
}

// The day number of a date written exactly "yyyy-MM-dd", nothing for any other text: such texts
// sort among the days by their characters, which only the per-account query follows.
std::optional<qint64> plainDayNumber(QByteArrayView text)
{
    const QDate day = DateUtil::plainDay(text);
    return day.isValid() ? std::optional<qint64>(day.toJulianDay()) : std::nullopt;
}

// One account's daily sums up to today as (day number, cents), in the order the days came.
struct DayAmounts {
    std::vector<std::pair<qint64, qint64>> days;
    bool hasOddDay = false; // a date that is not a plain day: the account is read on its own

    void add(qint64 day, qint64 cents)
    {
        // Stored rows mostly come day after day, so a row nearly always adds to the last day. A
        // day whose sum would not fit takes a second entry: the running total tells whether the
        // balance fits.
        qint64 sum = 0;
        if (!days.empty() && days.back().first == day && !__builtin_add_overflow(days.back().second, cents, &sum))
            days.back().second = sum;
        else
            days.emplace_back(day, cents);
    }
};

// The running total at the end of every day with rows.
History runningTotals(const DayAmounts& amounts)
{
    const auto byDay = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Kept days come sorted: only a reading that may not be kept sorts a copy.
    std::vector<std::pair<qint64, qint64>> sortedCopy;
    const bool inOrder = std::is_sorted(amounts.days.begin(), amounts.days.end(), byDay);
    if (!inOrder) {
        sortedCopy = amounts.days;
        std::stable_sort(sortedCopy.begin(), sortedCopy.end(), byDay);
    }
    const auto& days = inOrder ? amounts.days : sortedCopy;
    History history;
    history.points.reserve(qsizetype(days.size()));
    MoneyTotal total;
    for (size_t i = 0; i < days.size(); ++i) {
        total += days[i].second;
        if (i + 1 < days.size() && days[i + 1].first == days[i].first)
            continue;
        const QDate day = QDate::fromJulianDay(days[i].first);
        const std::optional<qint64> balance = total.value();
        if (!balance) {
            history.tooLargeFrom = day;
            break;
        }
        history.points.append({day, *balance});
    }
    return history;
}

// The daily sums of the ledger accounts `ids` up to today from one pass over the table in stored
// order: reading account by account through an index costs a lookup of the table row for every
// transaction, while a plain scan reads each page once.
QHash<qint64, DayAmounts> gatherDays(Database& db, const QSet<qint64>& ids, qint64 today)
{
    QHash<qint64, DayAmounts> gathered;
    for (qint64 id : ids)
        gathered.insert(id, {});
    Database::Statement scan
        = db.prepare(QStringLiteral("SELECT account_id, date, amount_cents FROM transactions"));
    scan.bind({});
    const Database::Row row = scan.row();
    QByteArray lastText;
    std::optional<qint64> lastDay;
    while (scan.step()) {
        const auto amounts = gathered.find(row.int64(0));
        if (amounts == gathered.end())
            continue;
        // Neighbouring rows mostly share a day: it is read again on a change only.
        const QByteArrayView text = row.bytes(1);
        if (text != lastText) {
            lastText = text.toByteArray();
            lastDay = plainDayNumber(text);
        }
        if (!lastDay)
            amounts->hasOddDay = true;
        else if (*lastDay <= today)
            amounts->add(*lastDay, row.int64(2));
    }
    return gathered;
}

// Reads a kept account's days again from `firstDay` on, the days before it kept; false when the
// account has a day that is not plain, so that it must be read on its own. Throws Database errors.
bool readDaysFrom(Database& db, qint64 accountID, const QString& firstDay, qint64 today, DayAmounts& amounts)
{
    const std::optional<qint64> first = plainDayNumber(firstDay.toLatin1());
    if (!first)
        return false;
    auto& days = amounts.days;
    days.erase(std::lower_bound(days.begin(), days.end(), *first,
                   [](const auto& day, qint64 number) { return day.first < number; }),
        days.end());
    // Plain days compare as texts as they do as dates; any other text from the first day on is
    // met here.
    Database::Statement rows = db.prepare(
        QStringLiteral("SELECT date, amount_cents FROM transactions WHERE account_id = ? AND date >= ?"));
    rows.bind({accountID, firstDay});
    while (rows.step()) {
        const std::optional<qint64> day = plainDayNumber(rows.row().bytes(0));
        if (!day)
            return false;
        if (*day <= today)
            amounts.add(*day, rows.int64(1));
    }
    return true;
}

// The balance graphs read every account's history again after every change of the store, and a
// change mostly touches a few recent days of one or two accounts. The daily sums read are kept per
// account; the register's change log tells which accounts a change moved and from which day on,
// and only those days are read again. On a big book the accounts not kept are read beside the
// window.
class RememberedDays {
public:
    // The histories of the ledger accounts `ids`, made from their daily sums where they are kept,
    // not from a copy of them: a book of many accounts keeps hundreds of thousands of days. An
    // account with a day that is not plain is neither kept nor sorted, and read on its own. Nothing
    // while some of them are read beside the window, which `mayReadBeside` allows. Throws Database
    // errors.
    std::optional<QHash<qint64, History>> historiesOf(
        Database& db, const QSet<qint64>& ids, bool mayReadBeside)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        // Asked again while the days are read, the follower is left where the reading started.
        if (mayReadBeside && beside_.underway())
            return std::nullopt;
        const bool takenBeside = takeBeside();
        try {
            return follow(db, ids, mayReadBeside && takenBeside);
        } catch (const UserError&) {
            kept_.clear();
            oddAccounts_.clear();
            throw;
        }
    }

private:
    // Past this many changed transactions everything is read again.
    static constexpr qsizetype changeLimit = 2000;

    // Days read beside the window; `read` false when the reading failed.
    struct Gathered {
        QHash<qint64, DayAmounts> days;
        bool read = false;
    };

    std::optional<QHash<qint64, History>> follow(Database& db, const QSet<qint64>& ids, bool mayReadBeside)
    {
        const qint64 today = DateUtil::today().toJulianDay();
        const FollowedChanges followed = follower_.follow(db);
        if (!followed.changes || today != today_) {
            kept_.clear();
            oddAccounts_.clear();
        } else {
            readChangedDays(db, *followed.changes);
        }
        today_ = today;
        QSet<qint64> unread;
        for (qint64 id : ids) {
            if (!kept_.contains(id) && !oddAccounts_.contains(id))
                unread.insert(id);
        }
        if (!unread.isEmpty() && mayReadBeside && startBeside(db, followed, unread))
            return std::nullopt;
        QHash<qint64, DayAmounts> days
            = unread.isEmpty() ? QHash<qint64, DayAmounts>() : gatherDays(db, unread, today);
        for (auto it = days.begin(); it != days.end(); ++it) {
            if (!it->hasOddDay && followed.mark)
                kept_.insert(it.key(), sorted(std::move(*it)));
        }
        if (!followed.mark) {
            kept_.clear();
            oddAccounts_.clear();
        }
        QHash<qint64, History> histories;
        for (qint64 id : ids) {
            if (const auto kept = kept_.constFind(id); kept != kept_.cend())
                histories.insert(id, runningTotals(*kept));
            else if (const auto read = days.constFind(id); read != days.cend() && !read->hasOddDay)
                histories.insert(id, runningTotals(*read));
            else if (oddAccounts_.contains(id) || read != days.cend())
                histories.insert(id, textOrderedHistory(db, id));
        }
        return histories;
    }

    bool startBeside(Database& db, const FollowedChanges& followed, const QSet<qint64>& unread)
    {
        if (!followed.mark)
            return false;
        const qint64 today = today_;
        if (!beside_.start(db, [unread, today](Database& reader) {
                // Sorted beside the window too: a big account's rows come in no order of days.
                QHash<qint64, DayAmounts> days = gatherDays(reader, unread, today);
                for (DayAmounts& amounts : days) {
                    if (!amounts.hasOddDay)
                        amounts = sorted(std::move(amounts));
                }
                return Gathered {std::move(days), true};
            }))
            return false;
        besideMark_ = *followed.mark;
        return true;
    }

    // Keeps the days a reading beside brought in, when no change came since it started; false
    // when it failed, so that the next days are read at once rather than beside again and again.
    bool takeBeside()
    {
        std::optional<Gathered> gathered = beside_.take();
        if (!gathered)
            return true;
        if (!gathered->read)
            return false;
        if (!follower_.isCurrent(besideMark_) || DateUtil::today().toJulianDay() != today_)
            return true;
        for (auto it = gathered->days.begin(); it != gathered->days.end(); ++it) {
            // Such an account's history is read on its own, each time it is asked for.
            if (it->hasOddDay)
                oddAccounts_.insert(it.key());
            else
                kept_.insert(it.key(), sorted(std::move(*it)));
        }
        return true;
    }

    void readChangedDays(Database& db, const RegisterChanges& changes)
    {
        for (auto first = changes.firstDayByAccount.cbegin(); first != changes.firstDayByAccount.cend();
             ++first) {
            // A change may have made its days plain again.
            oddAccounts_.remove(first.key());
            const auto kept = kept_.find(first.key());
            if (kept == kept_.end())
                continue;
            if (readDaysFrom(db, first.key(), first.value(), today_, *kept))
                *kept = sorted(std::move(*kept));
            else
                kept_.erase(kept);
        }
    }

    // The days in order, each day once with its rows summed: an account's rows mostly come in no
    // order of days, and a big one's hundreds of thousands of rows would otherwise be kept, copied
    // and summed again on every reading, where its days are a few thousand.
    static DayAmounts sorted(DayAmounts amounts)
    {
        const auto byDay = [](const auto& a, const auto& b) { return a.first < b.first; };
        auto& days = amounts.days;
        if (!std::is_sorted(days.begin(), days.end(), byDay))
            std::stable_sort(days.begin(), days.end(), byDay);
        size_t distinct = days.empty() ? 0 : 1;
        for (size_t i = 1; i < days.size(); ++i)
            distinct += days[i].first != days[i - 1].first ? 1 : 0;
        if (distinct == days.size())
            return amounts;
        DayAmounts merged {.days = {}, .hasOddDay = amounts.hasOddDay};
        merged.days.reserve(distinct);
        for (const auto& [day, cents] : days)
            merged.add(day, cents);
        return merged;
    }

    std::mutex lock_;
    ChangeFollower follower_ {changeLimit};
    qint64 today_ = 0;
    QHash<qint64, DayAmounts> kept_; // days ascending, all plain
    // Accounts read beside the window with a day that is not plain, as of the follower's mark.
    QSet<qint64> oddAccounts_;
    BesideReading<Gathered> beside_;
    RegisterChangeMark besideMark_;
};

// The histories of the ledger accounts `ids`; nothing while they are read beside the window.
std::optional<QHash<qint64, History>> transactionHistories(
    Database& db, const QSet<qint64>& ids, bool mayReadBeside)
{
    static RememberedDays remembered;
    return remembered.historiesOf(db, ids, mayReadBeside);
}

History valuationHistoryOf(Database* db, qint64 accountID)
{
    if (!db)
        return History {.points = {}, .isValuation = true, .tooLargeFrom = {}};
    try {
        return valuationHistory(*db, accountID);
    } catch (const UserError&) {
        return History {.points = {}, .isValuation = true, .tooLargeFrom = {}};
    }
}

// Every account's history in the order asked; a failed read leaves histories empty. Nothing while
// they are read beside the window, which `mayReadBeside` allows.
std::optional<QList<History>> historiesOf(
    const AppStore& store, const QList<Account>& accounts, bool mayReadBeside)
{
    Database* db = store.db();
    QSet<qint64> ledgers;
    for (const Account& account : accounts) {
        if (!AccountKinds::isValuation(account.kind))
            ledgers.insert(account.id);
    }
    QHash<qint64, History> ledgerHistories;
    if (db && !ledgers.isEmpty()) {
        try {
            std::optional<QHash<qint64, History>> read = transactionHistories(*db, ledgers, mayReadBeside);
            if (!read)
                return std::nullopt;
            ledgerHistories = std::move(*read);
        } catch (const UserError&) {
            ledgerHistories.clear();
        }
    }
    QList<History> histories;
    histories.reserve(accounts.size());
    for (const Account& account : accounts) {
        histories.append(AccountKinds::isValuation(account.kind) ? valuationHistoryOf(db, account.id)
                                                                 : ledgerHistories.value(account.id));
    }
    return histories;
}

// The last point on or before the day, found by binary search over the ascending points.
std::optional<qint64> valueOn(const History& history, const QDate& day)
{
    if (history.tooLargeFrom.isValid() && day >= history.tooLargeFrom)
        return std::nullopt;
    auto after = std::upper_bound(history.points.begin(), history.points.end(), day,
        [](const QDate& d, const HistoryPoint& point) { return d < point.date; });
    if (after == history.points.begin())
        return history.isValuation ? std::nullopt : std::optional<qint64>(0);
    return std::prev(after)->cents;
}

QDate earliestPoint(const QList<History>& histories)
{
    QDate earliest;
    for (const History& history : histories) {
        if (!history.points.isEmpty() && (!earliest.isValid() || history.points.first().date < earliest))
            earliest = history.points.first().date;
    }
    return earliest;
}

void appendMonthEnds(QList<QDate>& dates, const QDate& from, const QDate& to)
{
    QDate month(from.year(), from.month(), 1);
    while (true) {
        const QDate next = month.addMonths(1);
        if (!next.isValid())
            return;
        const QDate monthEnd = next.addDays(-1);
        if (monthEnd > from && monthEnd < to)
            dates.append(monthEnd);
        if (next >= to)
            return;
        month = next;
    }
}

} // namespace

QList<QDate> sampleDates(const QDate& from, const QDate& to)
{
    QList<QDate> dates {from};
    if (from.daysTo(to) <= kWeeklySpanLimit) {
        for (QDate day = from.addDays(7); day.isValid() && day < to; day = day.addDays(7))
            dates.append(day);
    } else {
        appendMonthEnds(dates, from, to);
    }
    if (dates.last() < to)
        dates.append(to);
    return dates;
}

namespace {

BalanceTable tableOf(const QList<Account>& accounts, const QList<History>& histories, GraphRange range)
{
    const QDate today = DateUtil::today();

    QDate start = GraphRanges::start(range, today).value_or(earliestPoint(histories));
    if (!start.isValid())
        start = today.addYears(-1);
    start = std::min(start, today);

    BalanceTable table {.dates = sampleDates(start, today), .rows = {}};
    table.rows.reserve(accounts.size());
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        BalanceRow row {.account = accounts[i], .values = {}, .tooLargeFrom = histories[i].tooLargeFrom};
        row.values.reserve(table.dates.size());
        for (const QDate& day : table.dates)
            row.values.append(valueOn(histories[i], day));
        table.rows.append(std::move(row));
    }
    return table;
}

} // namespace

BalanceTable balanceTable(const AppStore& store, const QList<Account>& accounts, GraphRange range)
{
    return tableOf(accounts, historiesOf(store, accounts, false).value_or(QList<History>()), range);
}

std::optional<BalanceTable> balanceTableAtHand(
    const AppStore& store, const QList<Account>& accounts, GraphRange range)
{
    const std::optional<QList<History>> histories = historiesOf(store, accounts, true);
    if (!histories)
        return std::nullopt;
    return tableOf(accounts, *histories, range);
}

} // namespace vesmor
