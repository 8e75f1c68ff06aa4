#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// One recorded value of a valuation account, as stored.
struct ValuationEntry {
    qint64 id = 0;
    QString date; // "yyyy-MM-dd" as stored; empty for a missing day
    qint64 cents = 0;

    bool operator==(const ValuationEntry&) const = default;
};

// The account's recorded values, newest first (a later row of the same day first). Nothing
// without an open file or when the read fails.
QList<ValuationEntry> valuationEntries(const AppStore& store, qint64 accountID);

// Changes the day and value of one row, then reloads. A row that no longer exists changes nothing
// and still reloads. A failure goes to the store's error message.
void updateValuation(AppStore& store, qint64 id, const QString& date, qint64 cents);

// Removes one row, then reloads; failures as above.
void deleteValuation(AppStore& store, qint64 id);

// One point of the history chart: a day and the value in whole currency units.
struct ValuationPoint {
    QDate date;
    double units = 0;
};

// The chart's points of entries listed newest first: oldest first, rows whose day does not read
// left out (they stay in the table).
QList<ValuationPoint> valuationPoints(const QList<ValuationEntry>& newestFirst);

// Whether a row lies after today; both sides are day texts, so text order is date order.
bool isFutureValuation(const ValuationEntry& entry);

// The amount a typed balance holds, in cents: every "=" dropped, then a plain amount, else a
// calculator expression whose value is finite and below 9e13 in size (rounded half away from
// zero). Nothing when the text holds no amount.
std::optional<qint64> typedValuationCents(const QString& text);

} // namespace vesmor
