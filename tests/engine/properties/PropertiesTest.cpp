/*
 * Exercises the functions that store properties, their estimates and site links, and the market
 * value of a linked account. A test adds a property, uses the returned id to write dependent rows,
 * then reads them back through the list functions or plain SQL. The store's revision and
 * errorMessage show whether a write took effect, and temporary triggers force failures inside a
 * transaction. The last fixture uses a protected file and watches the dirty flag instead.
 */
#include "properties/Properties.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/ProtectedFixture.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

class Properties : public test::StoreFixture {
protected:
    // The account update takes its date from today, so a fixed clock makes the expected 2024-05-15
    // repeatable.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    // Reads the table directly because PropertyRec does not carry the sort order.
    qint64 position(qint64 id)
    {
        return scalar(QStringLiteral("SELECT sort_order FROM properties WHERE id = %1").arg(id));
    }
    // SQL cannot bind a table name, so it is pasted into the statement. The table must have a
    // property_id column.
    qint64 rows(const QString& table, qint64 propertyID)
    {
        return scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE property_id = %2").arg(table).arg(propertyID));
    }
    // Makes the next statement of the given kind fail inside whatever transaction runs it.
    void failOn(const QString& event)
    {
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so
        // earlier statements vanish only if the tested code rolls back. A temporary trigger
        // belongs to the connection, is not written to the file, and stays active for the rest of
        // the test.
        sql("CREATE TEMP TRIGGER forced_failure BEFORE " + event
            + " FOR EACH ROW BEGIN SELECT RAISE(ABORT, 'forced failure'); END;");
    }
};

TEST_F(Properties, NewPropertiesGoAtTheEndAndGapsAreNotRenumbered)
{
    const qint64 first = *addProperty(*store, "My Home");
    const qint64 second = *addProperty(*store, "New Property");
    const qint64 third = *addProperty(*store, "New Property");
    EXPECT_EQ(position(first), 1);
    EXPECT_EQ(position(third), 3);

    // This leaves positions 1 and 3. The next property gets one more than the highest, 4, and not
    // the count plus one, which would collide with 3.
    deleteProperty(*store, second);
    const qint64 fourth = *addProperty(*store, "Cabin");
    EXPECT_EQ(position(fourth), 4);
    EXPECT_EQ(properties(*store),
        (QList<PropertyRec> {{first, "My Home", "", std::nullopt}, {third, "New Property", "", std::nullopt},
            {fourth, "Cabin", "", std::nullopt}}));
}

TEST_F(Properties, SavedRecordsReadBackWithTheirAccount)
{
    const qint64 account = makeAccount("House", "asset");
    const qint64 id = *addProperty(*store, "Main");
    // The name keeps its surrounding spaces: saving does not trim it, unlike the links further
    // down.
    saveProperty(*store, {id, "  Main home ", "1 Elm St, Town, NJ", account});
    EXPECT_EQ(properties(*store).value(0), (PropertyRec {id, "  Main home ", "1 Elm St, Town, NJ", account}));
    // Saving writes the whole record, so an empty account removes the connection instead of
    // keeping the old one.
    saveProperty(*store, {id, "Main home", "", std::nullopt});
    EXPECT_EQ(properties(*store).value(0).accountID, std::nullopt);
}

TEST_F(Properties, ASecondSaveOfTheDayReplacesOnlyTheSitesItHolds)
{
    const qint64 id = *addProperty(*store, "Main");
    saveHomeEstimates(*store, {{"Zillow", 40'000'000}, {"Redfin", 41'000'000}}, id, "2024-05-15");
    saveHomeEstimates(*store, {{"Zillow", 42'000'000}}, id, "2024-05-15");

    // Site and day together identify an estimate. The second Zillow value replaces the first and
    // Redfin stays, so there are two rows averaging (42,000,000 + 41,000,000) / 2 = 41,500,000.
    EXPECT_EQ(rows("home_estimates", id), 2);
    EXPECT_EQ(homeHistory(*store, id), (QList<HomeSnapshot> {{"2024-05-15", 41'500'000, 2}}));
    EXPECT_EQ(latestHomeEstimates(*store, id).value("Zillow"), (LatestEstimate {42'000'000, "2024-05-15"}));
}

TEST_F(Properties, ASiteLeftOutOfALaterSaveKeepsItsOlderEstimateAsLatest)
{
    const qint64 id = *addProperty(*store, "Main");
    const qint64 other = *addProperty(*store, "Other");
    saveHomeEstimates(*store, {{"Zillow", 100}, {"Redfin", 200}}, id, "2024-05-01");
    saveHomeEstimates(*store, {{"Zillow", 300}}, id, "2024-05-15");
    // A later Redfin value on another property, which would show up below if the query forgot to
    // filter by property.
    saveHomeEstimates(*store, {{"Redfin", 999}}, other, "2024-05-20");

    const LatestEstimates latest = latestHomeEstimates(*store, id);
    EXPECT_EQ(latest.size(), 2);
    EXPECT_EQ(latest.value("Zillow"), (LatestEstimate {300, "2024-05-15"}));
    EXPECT_EQ(latest.value("Redfin"), (LatestEstimate {200, "2024-05-01"}));
    // The history averages only what was saved on each day: (100 + 200) / 2 = 150 on the first,
    // then 300 alone. The older Redfin estimate is not carried into the second day.
    EXPECT_EQ(
        homeHistory(*store, id), (QList<HomeSnapshot> {{"2024-05-01", 150, 2}, {"2024-05-15", 300, 1}}));
}

TEST_F(Properties, DailyAveragesRoundHalvesAwayFromZero)
{
    // 201 / 2 = 100.5 goes up to 101, while 301 / 3 = 100.33 goes down to 100. The last row,
    // 20,001 / 2 = 10,000.5, shows the same rule with larger amounts.
    const struct {
        EstimateMap estimates;
        qint64 average;
    } cases[] = {
        {{{"Zillow", 100}, {"Redfin", 101}}, 101},
        {{{"Zillow", 100}, {"Redfin", 100}, {"RE/MAX", 101}}, 100},
        {{{"Zillow", 10'000}, {"Redfin", 10'001}}, 10'001},
    };
    for (const auto& c : cases) {
        // A new property for each row keeps the estimates apart, since they share one day and
        // would otherwise be averaged together.
        const qint64 id = *addProperty(*store, "P");
        saveHomeEstimates(*store, c.estimates, id, "2024-05-15");
        EXPECT_EQ(homeHistory(*store, id).value(0).averageCents, c.average) << c.estimates.size();
    }
}

TEST_F(Properties, EstimateSavesRaiseTheRevisionAndAFailedOneLeavesNothing)
{
    const qint64 id = *addProperty(*store, "Main");
    int revision = store->revision();
    // Saving an empty set still raises the revision, though it adds no estimate.
    saveHomeEstimates(*store, {}, id, "2024-05-15");
    EXPECT_EQ(store->revision(), revision + 1);

    saveHomeEstimates(*store, {{"Zillow", 100}}, id, "2024-05-14");
    revision = store->revision();
    // Only the Redfin row is refused, so other sites of the same save may already be inserted when
    // it fails. They must be rolled back with it.
    sql("CREATE TEMP TRIGGER forced_failure BEFORE INSERT ON home_estimates WHEN NEW.source = 'Redfin' "
        "BEGIN SELECT RAISE(ABORT, 'forced failure'); END;");
    saveHomeEstimates(*store, {{"Zillow", 500}, {"Redfin", 600}, {"Compass", 700}}, id, "2024-05-15");
    EXPECT_EQ(store->revision(), revision);
    EXPECT_EQ(store->errorMessage(), "forced failure");
    // Only the earlier day is left, so no site of the failed save stayed behind.
    EXPECT_EQ(homeHistory(*store, id), (QList<HomeSnapshot> {{"2024-05-14", 100, 1}}));
}

TEST_F(Properties, LinksAreTrimmedAndABlankLinkForgetsTheSite)
{
    const qint64 id = *addProperty(*store, "Main");
    saveHomeLink(*store, id, "Zillow", "  https://zillow.example/homes/1_rb/\n");
    saveHomeLink(*store, id, "Redfin", "https://redfin.example/home/2");
    EXPECT_EQ(homeLinks(*store, id),
        (HomeLinks {
            {"Zillow", "https://zillow.example/homes/1_rb/"}, {"Redfin", "https://redfin.example/home/2"}}));

    // The link is trimmed before it is checked, so white space alone counts as blank and removes
    // the stored row instead of saving an empty link.
    saveHomeLink(*store, id, "Zillow", " \n\t ");
    EXPECT_EQ(homeLinks(*store, id), (HomeLinks {{"Redfin", "https://redfin.example/home/2"}}));
}

TEST_F(Properties, RemovingAPropertyLeavesItsAccountAndOtherPropertiesAlone)
{
    const qint64 account = makeAccount("House", "asset");
    makeTxn(account, "2024-01-01", 100, "Market Value Update");
    store->reload();
    const qint64 gone = *addProperty(*store, "Gone");
    const qint64 kept = *addProperty(*store, "Kept");
    saveProperty(*store, {gone, "Gone", "", account});
    for (qint64 id : {gone, kept}) {
        saveHomeEstimates(*store, {{"Zillow", 100}}, id, "2024-05-15");
        saveHomeLink(*store, id, "Zillow", "https://zillow.example/x");
    }

    deleteProperty(*store, gone);
    // Counts cannot be negative, so a sum of 0 proves that both tables are empty for this
    // property. The 2 for the kept one is its one estimate and its one link.
    EXPECT_EQ(rows("home_estimates", gone) + rows("home_links", gone), 0);
    EXPECT_EQ(rows("home_estimates", kept) + rows("home_links", kept), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 1);
    EXPECT_TRUE(store->account(account).has_value());
}

TEST_F(Properties, AFailedRemovalKeepsEverything)
{
    const qint64 id = *addProperty(*store, "Main");
    saveHomeEstimates(*store, {{"Zillow", 100}}, id, "2024-05-15");
    // The failure hits the property row itself. The estimate must survive even if it was deleted
    // earlier in the same transaction.
    failOn("DELETE ON properties");
    deleteProperty(*store, id);
    EXPECT_EQ(store->errorMessage(), "forced failure");
    EXPECT_EQ(rows("home_estimates", id), 1);
    EXPECT_EQ(properties(*store).size(), 1);
}

TEST_F(Properties, DeletingADaysUpdateRemovesOnlyThatDay)
{
    const qint64 id = *addProperty(*store, "Main");
    saveHomeEstimates(*store, {{"Zillow", 100}, {"Redfin", 300}}, id, "2024-05-01");
    saveHomeEstimates(*store, {{"Zillow", 500}}, id, "2024-05-15");
    const int revision = store->revision();
    // Removes the estimates of both sites for that day in one step, so the revision rises by one
    // and not once per row.
    deleteHomeUpdate(*store, id, "2024-05-01");
    EXPECT_EQ(homeHistory(*store, id), (QList<HomeSnapshot> {{"2024-05-15", 500, 1}}));
    EXPECT_EQ(store->revision(), revision + 1);
}

TEST_F(Properties, TheAccountUpdateAddsTheDifferenceOnlyWhenThereIsOne)
{
    const qint64 account = makeAccount("House", "asset");
    makeTxn(account, "2024-01-01", 50'000'000, "Opening");
    store->reload();

    // The function is given the target value, not the change. It records 42,500,000 - 50,000,000 =
    // -7,500,000 as a transaction, which brings the balance to the target.
    setPropertyValue(*store, account, 42'500'000, "Average of 3 estimates");
    EXPECT_EQ(store->account(account)->balanceCents, 42'500'000);
    // Sorting by id finds the row inserted last, whatever its date.
    const auto adjustment
        = store->db()->query<QStringList>("SELECT date, payee, memo, amount_cents, cleared, category FROM "
                                          "transactions ORDER BY id DESC LIMIT 1",
            {}, [](const Database::Row& r) {
                return QStringList {r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)};
            });
    EXPECT_EQ(adjustment.value(0),
        (QStringList {"2024-05-15", "Market Value Update", "Average of 3 estimates", "-7500000", "", ""}));

    const int revision = store->revision();
    // The balance already equals this value, so the difference is zero and nothing is written. The
    // unknown account on the next line is passed over without an error. The count of 2 below is
    // the opening entry plus the one adjustment.
    setPropertyValue(*store, account, 42'500'000, "Average of 1 estimate");
    setPropertyValue(*store, 9999, 1, "Average of 1 estimate");
    EXPECT_EQ(store->revision(), revision);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 2);
    EXPECT_FALSE(store->errorMessage().has_value());
}

TEST_F(Properties, WithoutAFileEverythingIsEmptyAndQuiet)
{
    // With no database the reads return empty results and adding returns no id. None of this may
    // set an error message, because having no file open is a normal state.
    store->setDatabase(nullptr);
    EXPECT_TRUE(properties(*store).isEmpty());
    EXPECT_TRUE(latestHomeEstimates(*store, 1).isEmpty());
    EXPECT_TRUE(homeLinks(*store, 1).isEmpty());
    EXPECT_TRUE(homeHistory(*store, 1).isEmpty());
    EXPECT_EQ(addProperty(*store, "My Home"), std::nullopt);
    EXPECT_FALSE(store->errorMessage().has_value());
}

TEST_F(Properties, EstimatesOfARetiredSiteGoOnceAndMarkTheFileChanged)
{
    const qint64 id = *addProperty(*store, "Main");
    // The store accepts a site name that is no longer offered, which lets the test create such a
    // row. Together the two average 500, so the 100 expected after the removal shows that only
    // Zillow is left.
    saveHomeEstimates(*store, {{"Zillow", 100}, {"Rocket Mortgage", 900}}, id, "2024-05-15");
    int revision = store->revision();
    removeRetiredEstimates(*store);
    EXPECT_EQ(store->revision(), revision + 1);
    EXPECT_EQ(homeHistory(*store, id), (QList<HomeSnapshot> {{"2024-05-15", 100, 1}}));

    revision = store->revision();
    // A second run finds nothing to delete and must leave the revision alone, or repeating the
    // clean-up would mark an unchanged file as changed.
    removeRetiredEstimates(*store);
    EXPECT_EQ(store->revision(), revision);
}

TEST(EstimateCount, OneIsSingular)
{
    // Zero takes the plural; only exactly one is singular.
    EXPECT_EQ(estimateCount(0), "0 estimates");
    EXPECT_EQ(estimateCount(1), "1 estimate");
    EXPECT_EQ(estimateCount(3), "3 estimates");
}

class ProtectedProperties : public test::ProtectedFixture { };

// The list's writes raise no revision, so without the change hook a protected file would lose
// them on quitting.
TEST_F(ProtectedProperties, EveryPropertyWriteMarksTheFileChanged)
{
    createSecret();
    // The order matters: the link has to exist before the blank one can remove it, and the
    // deletion comes last because the other writes need the property.
    const std::function<void(qint64)> writes[] = {
        [&](qint64 id) {
            saveProperty(*store, {id, "Renamed", "", std::nullopt});
        },
        [&](qint64 id) { saveHomeLink(*store, id, "Zillow", "https://zillow.example/x"); },
        [&](qint64 id) { saveHomeLink(*store, id, "Zillow", ""); },
        [&](qint64 id) { deleteProperty(*store, id); },
    };
    store->setIsDirty(false);
    const qint64 id = *addProperty(*store, "Main");
    EXPECT_TRUE(store->isDirty());
    for (const auto& write : writes) {
        // The flag stays set once raised, so it is cleared before each write. Otherwise the first
        // write would hide a later one that fails to raise it.
        store->setIsDirty(false);
        write(id);
        EXPECT_TRUE(store->isDirty());
    }
}

} // namespace
