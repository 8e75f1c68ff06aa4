/*
 * Checks how report configurations are kept in the saved_reports table. saveReport writes a
 * configuration as JSON and returns the id of its row, savedReports reads the rows back in name
 * order, and deleteSavedReport removes one. The id travels in savedID, which decides whether a
 * save adds a row or writes to a known one. A failed write leaves its message in the store, while
 * having no file gives empty results and no message.
 */
#include "reports/SavedReports.h"

#include "database/Database.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/ProtectedFixture.h"
#include "support/StoreFixture.h"

using namespace vesmor;

namespace {

class SavedReportsTest : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    ReportConfig named(const QString& title, ReportType type = ReportType::payeeSummary)
    {
        ReportConfig config = ReportConfig::forType(type);
        config.title = title;
        return config;
    }
    // Keeps the order savedReports gives, so one comparison checks both which reports are there
    // and how they are sorted.
    QStringList titles()
    {
        QStringList names;
        for (const ReportConfig& config : savedReports(*store))
            names << config.title;
        return names;
    }
};

TEST_F(SavedReportsTest, SavedAndReadBackByName)
{
    // The lower-case title shows that sorting ignores case: by character code, trips would come
    // after Utilities.
    ReportConfig trips = named("trips", ReportType::spendingOverTime);
    trips.accountIDs = QList<qint64>();
    trips.tags = {"Travel"};
    const std::optional<qint64> id = saveReport(*store, trips);
    ASSERT_TRUE(id);
    saveReport(*store, named("Groceries"));
    // Neither configuration has a savedID, so the same title twice makes two rows.
    saveReport(*store, named("Groceries"));
    saveReport(*store, named("Utilities"));

    EXPECT_EQ(titles(), QStringList({"Groceries", "Groceries", "trips", "Utilities"}));
    const QList<ReportConfig> saved = savedReports(*store);
    // saveReport returns the id and leaves trips as it was, so the id is added here before
    // comparing.
    ReportConfig expected = trips;
    expected.savedID = id;
    EXPECT_EQ(saved.at(2), expected);
    // The id belongs to the row and must stay out of the JSON.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM saved_reports WHERE json LIKE '%savedID%'")), 0);
}

TEST_F(SavedReportsTest, UnreadableRowsAreLeftOut)
{
    saveReport(*store, named("Good"));
    const QString json = QString::fromUtf8(named("x").toJson(false));
    QString noPeriod = json;
    // The two replacements cover the key with a comma after it or before it, so its place in the
    // JSON does not matter. The assertion below makes sure one of them took effect.
    noPeriod.replace(QStringLiteral("\"period\":\"month\","), QString());
    noPeriod.replace(QStringLiteral(",\"period\":\"month\""), QString());
    ASSERT_NE(noPeriod, json);
    QString badType = json;
    badType.replace(QStringLiteral("payeeSummary"), QStringLiteral("weekly"));
    QString extraKey = json;
    // An unknown key does not make a row unreadable: this one is still listed, under its JSON
    // title x.
    extraKey.replace(QStringLiteral("{"), QStringLiteral("{\"colour\":\"red\","));
    store->db()->run("INSERT INTO saved_reports(name, json) VALUES ('No period', ?), ('Bad type', ?), "
                     "('Extra key', ?), ('Broken', '{')",
        {noPeriod, badType, extraKey});
    // The name column orders the rows; the title shown is the one in the JSON.
    EXPECT_EQ(titles(), QStringList({"x", "Good"}));
}

TEST_F(SavedReportsTest, SavingASavedReportUpdatesItsRowAndBringsBackADeletedOne)
{
    ReportConfig config = named("Monthly");
    // From here on the configuration knows its row, so the next save changes that row, new title
    // included, and adds none.
    config.savedID = saveReport(*store, config);
    config.title = "Monthly food";
    config.categories = {"Food"};
    EXPECT_EQ(saveReport(*store, config), config.savedID);
    EXPECT_EQ(savedReports(*store), QList<ReportConfig> {config});

    // Another window deleted the row while the report stayed open here.
    ASSERT_TRUE(deleteSavedReport(*store, *config.savedID));
    EXPECT_TRUE(savedReports(*store).isEmpty());
    // The row is gone but savedID is still set, so the save puts the report back under its old id.
    EXPECT_EQ(saveReport(*store, config), config.savedID);
    EXPECT_EQ(savedReports(*store), QList<ReportConfig> {config});
}

TEST_F(SavedReportsTest, FailuresAreReportedAndNothingIsClaimed)
{
    const std::optional<qint64> id = saveReport(*store, named("Kept"));
    // The row is saved before these triggers exist, as they make later inserts and deletes fail
    // with the given texts. Being temporary, they stay out of the file's own schema.
    sql("CREATE TEMP TRIGGER no_writes BEFORE INSERT ON saved_reports BEGIN SELECT RAISE(ABORT, 'disk says "
        "no'); "
        "END; CREATE TEMP TRIGGER no_deletes BEFORE DELETE ON saved_reports BEGIN SELECT RAISE(ABORT, "
        "'locked'); "
        "END;");
    EXPECT_FALSE(saveReport(*store, named("New")));
    EXPECT_EQ(store->errorMessage(), QStringLiteral("disk says no"));

    // Cleared so that the next message can only come from the failed delete.
    store->setErrorMessage(std::nullopt);
    EXPECT_FALSE(deleteSavedReport(*store, *id));
    EXPECT_EQ(store->errorMessage(), QStringLiteral("locked"));
    EXPECT_EQ(titles(), QStringList {"Kept"});

    // Dropping a table fires no delete triggers in SQLite, so no_deletes does not stop this.
    sql("DROP TABLE saved_reports");
    EXPECT_TRUE(savedReports(*store).isEmpty());
}

TEST_F(SavedReportsTest, NothingWithoutAFile)
{
    store->setDatabase(nullptr);
    EXPECT_FALSE(saveReport(*store, named("Lost")));
    EXPECT_FALSE(deleteSavedReport(*store, 1));
    EXPECT_TRUE(savedReports(*store).isEmpty());
    EXPECT_FALSE(store->errorMessage());
}

class SavedReportsProtected : public test::ProtectedFixture { };

TEST_F(SavedReportsProtected, SavingAndDeletingMarkTheProtectedFileChanged)
{
    createSecret();
    // The dirty mark and the autosave timer are both reset, here and again before the delete, so
    // that each operation has to set them by itself.
    store->setIsDirty(false);
    store->cancelAutosave();
    const std::optional<qint64> id = saveReport(*store, ReportConfig::forType(ReportType::thisMonth));
    ASSERT_TRUE(id);
    EXPECT_TRUE(store->isDirty());
    EXPECT_TRUE(store->autosaveTimer().isActive());

    store->setIsDirty(false);
    store->cancelAutosave();
    EXPECT_TRUE(deleteSavedReport(*store, *id));
    EXPECT_TRUE(store->isDirty());
    EXPECT_TRUE(store->autosaveTimer().isActive());
}

} // namespace
