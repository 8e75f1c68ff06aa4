/*
 * Reads and edits the recorded values of valuation accounts, and turns them into chart points and
 * typed text into cents. Both edits share one helper that runs the SQL through the store's
 * attempt() and reloads only after success, while the read catches UserError itself and gives an
 * empty list. The chart function relies on the newest-first order the query produces.
 */
#include "valuations/Valuations.h"

#include "core/DateUtil.h"
#include "core/Money.h"
#include "core/UserError.h"
#include "database/Database.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

void changeValuations(AppStore& store, const QString& sql, const QList<DbValue>& args)
{
    Database* db = store.db();
    if (!db)
        return;
    // An UPDATE or DELETE that matches no row is no SQL error, so it still gets as far as the
    // reload.
    if (!store.attempt([&] { db->run(sql, args); }))
        return;
    store.reload();
}

} // namespace

QList<ValuationEntry> valuationEntries(const AppStore& store, qint64 accountID)
{
    Database* db = store.db();
    if (!db)
        return {};
    try {
        return db->query<ValuationEntry>(QStringLiteral("SELECT id, date, value_cents FROM valuations WHERE "
                                                        "account_id = ? ORDER BY date DESC, id DESC"),
            {accountID}, [](const Database::Row& row) {
                // A NULL day becomes empty text, which valuationPoints() then drops because it
                // does not parse.
                return ValuationEntry {row.int64(0), row.isNull(1) ? QString() : row.text(1), row.int64(2)};
            });
    } catch (const UserError&) {
        return {};
    }
}

void updateValuation(AppStore& store, qint64 id, const QString& date, qint64 cents)
{
    changeValuations(store, QStringLiteral("UPDATE valuations SET date = ?, value_cents = ? WHERE id = ?"),
        {date, cents, id});
}

void deleteValuation(AppStore& store, qint64 id)
{
    changeValuations(store, QStringLiteral("DELETE FROM valuations WHERE id = ?"), {id});
}

QList<ValuationPoint> valuationPoints(const QList<ValuationEntry>& newestFirst)
{
    QList<ValuationPoint> points;
    // Walking backwards turns newest first into oldest first; 123456 cents become 1234.56 units.
    for (auto entry = newestFirst.crbegin(); entry != newestFirst.crend(); ++entry) {
        const QDate day = QDate::fromString(entry->date, Qt::ISODate);
        if (day.isValid())
            points.append({day, double(entry->cents) / 100.0});
    }
    return points;
}

bool isFutureValuation(const ValuationEntry& entry)
{
    // Works because the texts are zero-padded with the year first: "2024-09-30" sorts before
    // "2024-10-01". An empty day sorts before every date and so is not future.
    return entry.date > DateUtil::todayISO();
}

std::optional<qint64> typedValuationCents(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char('='));
    if (const std::optional<qint64> cents = Money::parsePlain(plain))
        return cents;
    return Money::calculate(plain);
}

} // namespace vesmor
