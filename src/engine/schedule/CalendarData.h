#pragma once

#include "core/MoneyTotal.h"
#include "reports/ReportConfig.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace vesmor {

class AppStore;
class Database;

// One row of a calendar day: a recorded transaction, an occurrence of a series not yet entered,
// or a change in the value of an investment account.
struct CalendarEntry {
    enum class Kind { transaction, scheduled, investment };

    QString id; // "t" + transaction id, "s" + series id + "-" + occurrence index, "v" + valuation id
    Kind kind = Kind::transaction;
    qint64 txnID = 0; // an occurrence's register row id; 0 for a value change
    qint64 accountID = 0;
    QString accountName; // "" for an account that is not listed
    QString date; // "yyyy-MM-dd"
    QString payee; // the text shown
    qint64 amountCents = 0; // for a value change: the new value minus the one before
    bool isTransfer = false;

    bool operator==(const CalendarEntry&) const = default;
};

// What a calendar shows for a stretch of days.
struct CalendarMonthData {
    // Each day's entries in display order; days without entries have no key.
    QHash<QString, QList<CalendarEntry>> entries;
    // End-of-day total of the counted accounts, every day of the stretch; empty unless asked for.
    QHash<QString, qint64> balances;
    // Percentage change of that total from the day before, same days.
    QHash<QString, double> changes;
    // Days with a counted transaction, occurrence or value change; empty unless balances were
    // asked for.
    QSet<QString> hasActivity;
    // The first read that failed, "" when everything was read. Balances that a failed read would
    // make wrong are left out rather than shown.
    QString failure;

    bool operator==(const CalendarMonthData&) const = default;
};

struct CalendarKeptRows;

// What a page keeps between its loads, for one revision of the store. Each account's sum of the
// transactions before a first day: reading it takes a pass over nearly the whole book, while
// moving the first day only needs the rows between the old first day and the new one. And the
// rows last read: a window grown by some weeks reads only the weeks it did not have.
struct CalendarOpeningCache {
    int revision = -1;
    QString fromISO; // "" when nothing is kept
    QHash<qint64, MoneyTotal> sums; // wide: a sum before a day may be past what amounts hold
    std::shared_ptr<const CalendarKeptRows> rows;
};

// Everything a calendar shows from `from` to `to`, both included, for the accounts, categories,
// tags and payees of `config` (its dates are ignored). Balances count only the accounts and are
// never narrowed by category, tag or payee; an occurrence not yet entered counts on its own day,
// or on today when that day is past. Empty without an open file.
CalendarMonthData calendarData(AppStore& store, const ReportConfig& config, const QDate& from,
    const QDate& to, bool transactions, bool balances, bool investments,
    CalendarOpeningCache* cache = nullptr);

// calendarData in its two parts: what it takes from the store, on the window's thread, and the
// reading of the file on a connection of the caller's, which touches the store not at all.
struct CalendarInputs;
std::shared_ptr<const CalendarInputs> calendarInputs(AppStore& store, const ReportConfig& config);
CalendarMonthData calendarDataOn(Database& db, const CalendarInputs& inputs, const QDate& from,
    const QDate& to, bool transactions, bool balances, bool investments, CalendarOpeningCache* cache);

// The loads of one calendar page. A big book's is read beside the window, keeping what the page
// keeps between loads (CalendarOpeningCache) on the reading's side; a small one's at once.
class CalendarLoads {
public:
    CalendarLoads();
    ~CalendarLoads();
    CalendarLoads(const CalendarLoads&) = delete;
    CalendarLoads& operator=(const CalendarLoads&) = delete;

    // calendarData for the file as the store has it now. Nothing while a big book's is read
    // beside the window; besideReadings() tells when it is over, and asked again with the same
    // arguments this then gives it, once. Only the window's thread asks.
    std::optional<CalendarMonthData> atHand(AppStore& store, const ReportConfig& config, const QDate& from,
        const QDate& to, bool transactions, bool balances, bool investments);
    bool reading() const;

private:
    struct Reading;
    std::unique_ptr<Reading> reading_;
    CalendarOpeningCache cache_;
};

// Which kinds of entries a day of a stretch has.
struct CalendarDayKinds {
    bool expense = false; // money out, not a transfer
    bool income = false; // money in, not a transfer
    bool transfer = false;

    bool operator==(const CalendarDayKinds&) const = default;
};

// For each day with transaction entries (or occurrences) in calendarData's list, which kinds
// they are, summed in SQL rather than made entry by entry: what a calendar that only marks its
// days needs. Nothing when the configuration narrows by category, payee or tag, or a read
// fails: calendarData then tells.
std::optional<QHash<QString, CalendarDayKinds>> calendarDayKinds(
    AppStore& store, const ReportConfig& config, const QDate& from, const QDate& to);

// calendarDayKinds in its two parts, for a caller that keeps the first between changes. The kinds
// of the days of the transactions alone, from the day text `fromDay` on (compared as text) to
// `to`; nothing as calendarDayKinds.
std::optional<QHash<QString, CalendarDayKinds>> transactionDayKinds(
    AppStore& store, const ReportConfig& config, const QString& fromDay, const QDate& to);
// What transactionDayKinds reads on a connection of the caller's, the store touched not at all:
// the accounts it counts (nothing when the configuration narrows by category, payee or tag), and
// the reading of their days, which throws UserError.
std::optional<QSet<qint64>> dayKindAccounts(AppStore& store, const ReportConfig& config);
QHash<QString, CalendarDayKinds> transactionDayKindsOn(
    Database& db, const QString& fromDay, const QDate& to, const QSet<qint64>& counted);
// The kinds of the occurrences not yet entered from `from` to `to`, added to `days`.
void addOccurrenceDayKinds(AppStore& store, const ReportConfig& config, const QDate& from, const QDate& to,
    QHash<QString, CalendarDayKinds>& days);

} // namespace vesmor
