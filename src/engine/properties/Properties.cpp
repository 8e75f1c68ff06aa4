/*
 * Reads and writes the properties of the open data file, with their estimates, page links and the
 * value of a linked account. Reads go through readSoftly() and come back empty when no file is
 * open or the query fails. Writes differ in what they tell the store afterwards: edits to
 * properties and links call documentChanged(), changes to estimates call bumpRevision(), and a new
 * account value calls reload(). A new write has to pick the one that fits, since that call is how
 * the change becomes known.
 */
#include "properties/Properties.h"

#include "core/DateUtil.h"
#include "core/OpeningBalance.h"
#include "database/Database.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

// The mortgage lender's estimates were once offered beside the sites; files may still hold them.
const QString retiredSource = QStringLiteral("Rocket Mortgage");

// The return type is whatever `read` returns, and {} makes an empty one of it, so callers cannot
// tell a failure from having no rows. Only UserError is caught; other exceptions pass through.
template<class Read> auto readSoftly(const AppStore& store, Read read) -> decltype(read(*store.db()))
{
    Database* db = store.db();
    if (!db)
        return {};
    try {
        return read(*db);
    } catch (const UserError&) {
        return {};
    }
}

} // namespace

// Rows with the same sort_order fall back to their id, which keeps the list in a steady order.
QList<PropertyRec> properties(const AppStore& store)
{
    return readSoftly(store, [](Database& db) {
        return db.query<PropertyRec>(
            QStringLiteral("SELECT id, name, address, account_id FROM properties ORDER BY sort_order, id"),
            {}, [](const Database::Row& row) {
                return PropertyRec {row.int64(0), row.text(1), row.text(2), row.optionalInt64(3)};
            });
    });
}

// The newest date is sought for each source separately, so a Zillow figure from May and a Redfin
// figure from March are both returned when each is the last of its site. ?1 is bound once and used
// in both places.
LatestEstimates latestHomeEstimates(const AppStore& store, qint64 propertyID)
{
    return readSoftly(store, [&](Database& db) {
        LatestEstimates latest;
        db.query<int>(QStringLiteral("SELECT e.source, e.value_cents, e.date FROM home_estimates e\n"
                                     "WHERE e.property_id = ?1\n"
                                     "  AND e.date = (SELECT MAX(e2.date) FROM home_estimates e2 WHERE "
                                     "e2.source = e.source AND e2.property_id = ?1)"),
            {propertyID}, [&](const Database::Row& row) {
                latest.insert(row.text(0), LatestEstimate {row.int64(1), row.text(2)});
                // The row callback must return something; the map is the real result and the list
                // of zeros is dropped.
                return 0;
            });
        return latest;
    });
}

HomeLinks homeLinks(const AppStore& store, qint64 propertyID)
{
    return readSoftly(store, [&](Database& db) {
        HomeLinks links;
        db.query<int>(QStringLiteral("SELECT source, url FROM home_links WHERE property_id = ?"),
            {propertyID}, [&](const Database::Row& row) {
                links.insert(row.text(0), row.text(1));
                return 0;
            });
        return links;
    });
}

// Gives one snapshot for each date, oldest first: the mean over the sources in whole cents, and
// how many estimates it rests on. Estimates of 30000000 and 31000001 average 30500000.5, which is
// rounded to 30500001.
QList<HomeSnapshot> homeHistory(const AppStore& store, qint64 propertyID)
{
    return readSoftly(store, [&](Database& db) {
        return db.query<HomeSnapshot>(
            QStringLiteral("SELECT date, CAST(ROUND(AVG(value_cents)) AS INTEGER), COUNT(*)\n"
                           "FROM home_estimates WHERE property_id = ? GROUP BY date ORDER BY date"),
            {propertyID}, [](const Database::Row& row) {
                return HomeSnapshot {row.text(0), row.int64(1), int(row.int64(2))};
            });
    });
}

// The property list's writes do not raise the revision (the pages refresh themselves), but a
// protected file must still learn that it changed, or quitting would drop them.
std::optional<qint64> addProperty(AppStore& store, const QString& name)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    std::optional<qint64> id;
    store.attempt([&] {
        // Places the new property at the end: sort orders 1, 2 and 5 give 6, and COALESCE makes it
        // 1 in an empty table.
        const QList<qint64> next
            = db->query<qint64>(QStringLiteral("SELECT COALESCE(MAX(sort_order), 0) + 1 FROM properties"), {},
                [](const Database::Row& row) { return row.int64(0); });
        id = db->run(QStringLiteral("INSERT INTO properties(name, address, sort_order) VALUES (?, '', ?)"),
            {name, next.value(0, 1)});
    });
    // `id` is filled only once the insert has returned, so it also serves as the sign of success.
    if (id)
        store.documentChanged();
    return id;
}

// Overwrites name, address and account together, so `rec` must be complete and not just hold the
// changed field. The sort order is left alone.
void saveProperty(AppStore& store, const PropertyRec& rec)
{
    Database* db = store.db();
    if (!db)
        return;
    const DbValue account = rec.accountID ? DbValue(*rec.accountID) : DbValue();
    if (store.attempt([&] {
            db->run(
                QStringLiteral("UPDATE properties SET name = ?, address = ?, account_id = ? WHERE id = ?"),
                {rec.name, rec.address, account, rec.id});
        }))
        store.documentChanged();
}

// Estimates and links refer to the property by its id, so they go first, and the commit is reached
// only when all three deletes went through. The linked account and its transactions stay.
void deleteProperty(AppStore& store, qint64 id)
{
    Database* db = store.db();
    if (!db)
        return;
    if (store.attempt([&] {
            Database::Transaction transaction(*db);
            db->run(QStringLiteral("DELETE FROM home_estimates WHERE property_id = ?"), {id});
            db->run(QStringLiteral("DELETE FROM home_links WHERE property_id = ?"), {id});
            db->run(QStringLiteral("DELETE FROM properties WHERE id = ?"), {id});
            transaction.commit();
        }))
        store.documentChanged();
}

// Saves the whole map under one date in a single transaction, so a failure on one source never
// reaches the commit. An empty map still raises the revision.
void saveHomeEstimates(AppStore& store, const EstimateMap& estimates, qint64 propertyID, const QString& date)
{
    Database* db = store.db();
    if (!db)
        return;
    const bool saved = store.attempt([&] {
        Database::Transaction transaction(*db);
        for (auto it = estimates.cbegin(); it != estimates.cend(); ++it) {
            // OR REPLACE overwrites a row that clashes with the table's unique key, where a plain
            // insert would fail.
            db->run(QStringLiteral(
                        "INSERT OR REPLACE INTO home_estimates(property_id, date, source, value_cents) "
                        "VALUES (?,?,?,?)"),
                {propertyID, date, it.key(), it.value()});
        }
        transaction.commit();
    });
    if (saved)
        store.bumpRevision();
}

void saveHomeLink(AppStore& store, qint64 propertyID, const QString& source, const QString& url)
{
    Database* db = store.db();
    if (!db)
        return;
    // A url that is empty after trimming is the way to remove a link.
    const QString trimmed = url.trimmed();
    try {
        if (trimmed.isEmpty())
            db->run(QStringLiteral("DELETE FROM home_links WHERE property_id = ? AND source = ?"),
                {propertyID, source});
        else
            db->run(QStringLiteral(
                        "INSERT OR REPLACE INTO home_links(property_id, source, url) VALUES (?, ?, ?)"),
                {propertyID, source, trimmed});
        // Stands inside the try so that a failed write does not mark the document as changed.
        store.documentChanged();
    } catch (const UserError&) {
        // A link is only a shortcut: the lookup finds the page again next time.
    }
}

// Removes the estimates of every source for that date, which is one whole snapshot of
// homeHistory().
void deleteHomeUpdate(AppStore& store, qint64 propertyID, const QString& date)
{
    Database* db = store.db();
    if (!db)
        return;
    try {
        db->run(QStringLiteral("DELETE FROM home_estimates WHERE property_id = ? AND date = ?"),
            {propertyID, date});
    } catch (const UserError&) {
        // The redraw below shows the update still there, which says enough.
    }
    store.bumpRevision();
}

// Reaches the target by adding a transaction for the difference instead of overwriting a balance.
// With 30000000 held and a target of 31500000 it adds 1500000; a lower target gives a negative
// amount.
void setPropertyValue(AppStore& store, qint64 accountID, qint64 target, const QString& note)
{
    Database* db = store.db();
    const std::optional<Account> account = store.account(accountID);
    // An unchanged value would only add a transaction of zero.
    if (!db || !account || account->balanceCents == target)
        return;
    if (store.attempt([&] {
            db->run(QStringLiteral(
                        "INSERT INTO transactions(account_id, date, payee, memo, amount_cents, cleared, "
                        "category)\nVALUES (?,?,?,?,?,'','')"),
                {accountID, DateUtil::todayISO(), OpeningBalance::marketValuePayee(), note,
                    target - account->balanceCents});
        }))
        store.reload();
}

void removeRetiredEstimates(AppStore& store)
{
    Database* db = store.db();
    if (!db)
        return;
    try {
        const QList<qint64> held
            = db->query<qint64>(QStringLiteral("SELECT COUNT(*) FROM home_estimates WHERE source = ?"),
                {retiredSource}, [](const Database::Row& row) { return row.int64(0); });
        // Most calls can stop here: without such rows nothing is written and the revision stays as
        // it is, so no redraw is set off.
        if (held.value(0) == 0)
            return;
        db->run(QStringLiteral("DELETE FROM home_estimates WHERE source = ?"), {retiredSource});
    } catch (const UserError&) {
        return;
    }
    store.bumpRevision();
}

// Only 1 takes the singular: "0 estimates", "1 estimate", "2 estimates".
QString estimateCount(int count)
{
    return QStringLiteral("%1 estimate%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace vesmor
