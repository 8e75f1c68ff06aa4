/*
 * Keeps report configurations as JSON rows of saved_reports and reads them back. The row id
 * travels beside the JSON, in savedID, and decides whether a later save inserts or updates. Writes
 * run inside the store's attempt and call documentChanged only once that succeeded, while a failed
 * read just gives an empty list.
 */
#include "reports/SavedReports.h"

#include "database/Database.h"
#include "store/AppStore.h"

namespace vesmor {

QList<ReportConfig> savedReports(AppStore& store)
{
    Database* db = store.db();
    if (!db)
        return {};
    QList<ReportConfig> reports;
    try {
        const auto rows = db->query<std::optional<ReportConfig>>(
            QStringLiteral("SELECT id, json FROM saved_reports ORDER BY name COLLATE NOCASE"), {},
            [](const Database::Row& row) {
                std::optional<ReportConfig> config = ReportConfig::fromJson(row.text(1).toUtf8());
                // Ties the configuration to its row, so that saving it again updates that row
                // instead of adding another.
                if (config)
                    config->savedID = row.int64(0);
                return config;
            });
        for (const std::optional<ReportConfig>& config : rows) {
            if (config)
                reports.append(*config);
        }
    } catch (const UserError&) {
        return {};
    }
    return reports;
}

std::optional<qint64> saveReport(AppStore& store, const ReportConfig& config)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    const QString json = QString::fromUtf8(config.toJson(false));
    std::optional<qint64> id;
    const bool saved = store.attempt([&] {
        // One transaction holds the update, the count and the insert that may follow, so they take
        // effect together.
        Database::Transaction transaction(*db);
        if (!config.savedID) {
            id = db->run(
                QStringLiteral("INSERT INTO saved_reports(name, json) VALUES (?, ?)"), {config.title, json});
        } else {
            db->run(QStringLiteral("UPDATE saved_reports SET name = ?, json = ? WHERE id = ?"),
                {config.title, json, *config.savedID});
            // SQLite's changes() counts the rows matched by the latest write on this connection,
            // so nothing may write in between. Rewriting identical values still counts 1; with
            // savedID 7 deleted it gives 0, and 7 is inserted again.
            const qint64 changed
                = db->query<qint64>(QStringLiteral("SELECT changes()"), {}, [](const Database::Row& row) {
                        return row.int64(0);
                    }).value(0);
            // Another window may have deleted the row while the report stayed open here: saving
            // must not claim success for a report that is stored nowhere.
            if (changed == 0) {
                db->run(QStringLiteral("INSERT INTO saved_reports(id, name, json) VALUES (?, ?, ?)"),
                    {*config.savedID, config.title, json});
            }
            id = config.savedID;
        }
        transaction.commit();
    });
    // Tests the outcome, not the id, which is already set when the commit fails.
    if (!saved)
        return std::nullopt;
    // A protected file only takes the saved report in with its next write-back.
    store.documentChanged();
    return id;
}

bool deleteSavedReport(AppStore& store, qint64 savedID)
{
    Database* db = store.db();
    if (!db)
        return false;
    // An id matching no row is no error: the result is still true.
    const bool deleted = store.attempt(
        [&] { db->run(QStringLiteral("DELETE FROM saved_reports WHERE id = ?"), {savedID}); });
    if (deleted)
        store.documentChanged();
    return deleted;
}

} // namespace vesmor
