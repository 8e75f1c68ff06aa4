#include "accounts/AccountSummary.h"

#include "core/DateUtil.h"
#include "core/OpeningBalance.h"
#include "database/BesideReading.h"
#include "database/ConnectionSerial.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include <QHash>

namespace vesmor {

namespace {

// The figures on a connection, the store's or one beside the window.
AccountSummary readSummary(Database* db, qint64 accountID, const QString& today)
{
    AccountSummary summary;
    if (!db)
        return summary;
    const QString monthStart = today.left(7) + QStringLiteral("-01");
    // The strip is a glance at the account: a figure that cannot be read shows as 0 and says
    // nothing, and the other figures still show.
    try {
        summary.clearedCents
            = db->query<qint64>(QStringLiteral("SELECT COALESCE(SUM(amount_cents), 0) FROM "
                                               "transactions\n"
                                               "WHERE account_id = ? AND cleared IN ('*', "
                                               "'X') AND date <= ?"),
                    {accountID, today}, [](const Database::Row& row) { return row.int64(0); })
                  .value(0);
    } catch (const UserError&) {
        summary.clearedCents = 0;
    }
    try {
        // An opening balance or a market value update is no money in or out, as on Home and in
        // the reports; the cleared balance above still holds it.
        const QList<std::pair<qint64, qint64>> flows = db->query(
            QStringLiteral(
                "SELECT COALESCE(SUM(CASE WHEN t.amount_cents > 0 THEN t.amount_cents ELSE 0 END), 0),\n"
                "       COALESCE(SUM(CASE WHEN t.amount_cents < 0 THEN -t.amount_cents ELSE 0 END), 0)\n"
                "FROM transactions t WHERE t.account_id = ? AND t.date >= ? AND t.date <= ? AND NOT ")
                + OpeningBalance::sqlCondition(),
            {accountID, monthStart, today}, [](const Database::Row& row) {
                return std::pair {row.int64(0), row.int64(1)};
            });
        if (!flows.isEmpty()) {
            summary.inCents = flows.first().first;
            summary.outCents = flows.first().second;
        }
    } catch (const UserError&) {
        summary.inCents = 0;
        summary.outCents = 0;
    }
    return summary;
}

// The strip of one account read beside the window, for the state of the file it was asked for.
struct SummaryReading {
    QString key;
    std::optional<AccountSummary> read;
    BesideReading<AccountSummary> beside;
};

QHash<qint64, SummaryReading>& summaryReadings()
{
    static QHash<qint64, SummaryReading> readings;
    return readings;
}

} // namespace

AccountSummary accountSummary(const AppStore& store, qint64 accountID)
{
    return readSummary(store.db(), accountID, DateUtil::todayISO());
}

std::optional<AccountSummary> accountSummaryAtHand(const AppStore& store, qint64 accountID)
{
    Database* db = store.db();
    if (!db)
        return AccountSummary();
    const QString today = DateUtil::todayISO();
    // The revision moves with every change the store takes in; the serial tells another file.
    const QString key
        = QStringLiteral("%1|%2|%3").arg(connectionSerial(*db)).arg(store.revision()).arg(today);
    SummaryReading& reading = summaryReadings()[accountID];
    if (reading.key == key) {
        if (std::optional<AccountSummary> taken = reading.beside.take())
            reading.read = taken;
        if (reading.read)
            return reading.read;
        if (reading.beside.underway())
            return std::nullopt;
    }
    reading.key = key;
    reading.read.reset();
    reading.beside.drop();
    if (reading.beside.start(*db, [accountID, today](Database& reader) {
            return readSummary(&reader, accountID, today);
        }))
        return std::nullopt;
    reading.read = readSummary(db, accountID, today);
    return reading.read;
}

} // namespace vesmor
