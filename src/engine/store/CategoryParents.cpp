/*
 * Splits category paths at their colons and fills the gaps in the stored tree. The repair reads
 * the whole table first, collects absent ancestors in memory and inserts them afterwards, so no
 * row is added while the query is still running.
 */
#include "store/CategoryParents.h"

#include "core/Blanks.h"
#include "core/UserError.h"
#include "database/Database.h"

#include <QHash>
#include <QSet>

namespace vesmor {

namespace {
struct Flags {
    qint64 isIncome = 0;
    qint64 isTax = 0;
};
} // namespace

QStringList categoryAncestry(const QString& path)
{
    QStringList levels;
    for (const QString& piece : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Blank levels are dropped: "Auto: :Fuel" gives "Auto" and "Auto:Fuel".
        const QString level = Blanks::trimmed(piece);
        if (!level.isEmpty())
            levels << level;
    }
    QStringList result;
    QString joined;
    for (const QString& level : levels) {
        joined = joined.isEmpty() ? level : joined + QLatin1Char(':') + level;
        result << joined;
    }
    return result;
}

void repairCategoryParents(Database& db)
{
    struct Row {
        QString name;
        Flags flags;
    };
    QList<Row> rows;
    try {
        rows = db.query<Row>(
            "SELECT name, is_income, is_tax FROM categories", {}, [](const Database::Row& row) {
                return Row {row.text(0), {row.int64(1), row.int64(2)}};
            });
    } catch (const UserError&) {
        return;
    }
    QSet<QString> names;
    for (const Row& row : rows)
        names.insert(row.name);
    QHash<QString, Flags> missing;
    QStringList missingOrder;
    for (const Row& row : rows) {
        // The last element is the category itself, so only its ancestors stay. A name made of
        // colons alone gives an empty list, on which removeLast() must not be called.
        QStringList ancestry = categoryAncestry(row.name);
        if (!ancestry.isEmpty())
            ancestry.removeLast();
        for (const QString& ancestor : ancestry) {
            if (names.contains(ancestor) || missing.contains(ancestor))
                continue;
            // With only "Auto:Fuel:Diesel" stored, "Auto" and then "Auto:Fuel" are queued with its
            // flags; a later descendant does not change them.
            missing.insert(ancestor, row.flags);
            missingOrder << ancestor;
        }
    }
    for (const QString& ancestor : missingOrder) {
        const Flags flags = missing.value(ancestor);
        // Caught for each row, so that one failed insert does not stop the others.
        try {
            db.run(
                "INSERT OR IGNORE INTO categories(name, description, is_income, is_tax) VALUES (?, '', ?, ?)",
                {ancestor, flags.isIncome, flags.isTax});
        } catch (const UserError&) {
        }
    }
}
} // namespace vesmor
