/*
 * Lists, declares, renames and deletes tags, which live as comma-separated text in the
 * transactions and splits tables and as single names in tag_list. Each comparison goes through
 * tagKey, so spellings that differ only in letter case count as one tag. Listing splits each text
 * with tagTokens and merges the pieces by key. A rename or delete rebuilds the text of the rows
 * that name the tag, inside one transaction, and reloads the store once that has succeeded.
 */
#include "categories/TagManagement.h"

#include "core/Blanks.h"
#include "core/UserError.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include <QCollator>
#include <QHash>

#include <algorithm>

namespace vesmor {

namespace {

// Tags are one tag when their lower-cased forms are equal, in every script: the comparison is
// made here and never by SQLite, whose lower() and LIKE fold ASCII letters only.
QString tagKey(const QString& tag)
{
    return tag.toLower();
}

// A failed read looks like an empty table, which is acceptable for a listing. rewriteTag queries
// the database directly instead, so that an error there ends the change and is not taken for "no
// rows".
QStringList readTexts(Database& db, const QString& sql)
{
    try {
        return db.query<QString>(sql, {}, [](const Database::Row& row) { return row.text(0); });
    } catch (const UserError&) {
        return {};
    }
}

// The tag text of a row after the rewrite, or nothing when the row does not name the tag.
std::optional<QString> rewrittenTags(
    const QString& text, const QString& key, const std::optional<QString>& replacement)
{
    const QStringList tags = tagTokens(text);
    const bool namesTag
        = std::any_of(tags.begin(), tags.end(), [&](const QString& tag) { return tagKey(tag) == key; });
    // Rows without the tag are left exactly as stored, including their spacing and duplicates.
    if (!namesTag)
        return std::nullopt;
    QStringList result;
    QStringList resultKeys;
    for (const QString& tag : tags) {
        QString written = tag;
        if (tagKey(tag) == key) {
            if (!replacement)
                continue;
            written = *replacement;
        }
        const QString writtenKey = tagKey(written);
        // Merges duplicates, the first one keeping its place and spelling. Renaming "food" to
        // "Car" in "Food, car, food" writes "Car" first, then skips "car" and the second "Car",
        // leaving "Car"; a delete leaves "car".
        if (resultKeys.contains(writtenKey))
            continue;
        result << written;
        resultKeys << writtenKey;
    }
    // Removing a row's only tag gives an empty text, which is still a value: the caller writes it,
    // whereas nullopt means no update.
    return result.join(QStringLiteral(", "));
}

struct TaggedRow {
    qint64 id = 0;
    QString tag;
};

void rewriteTable(
    Database& db, const QString& table, const QString& key, const std::optional<QString>& replacement)
{
    // Every tagged row is read and compared here: a LIKE filter in SQL would miss rows that
    // spell a non-ASCII tag in another letter case. The rows are read completely before the
    // first update.
    const QList<TaggedRow> rows = db.query<TaggedRow>(
        QStringLiteral("SELECT id, tag FROM ") + table + QStringLiteral(" WHERE tag <> ''"), {},
        [](const Database::Row& row) {
            return TaggedRow {row.int64(0), row.text(1)};
        });
    for (const TaggedRow& row : rows) {
        const std::optional<QString> tags = rewrittenTags(row.tag, key, replacement);
        if (tags)
            db.run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET tag = ? WHERE id = ?"),
                {*tags, row.id});
    }
}

} // namespace

QStringList tagTokens(const QString& text)
{
    QStringList tags;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString tag = Blanks::trimmed(piece);
        // SkipEmptyParts drops only pieces of no length; the blank piece in "a, ,b" becomes empty
        // after trimming and is dropped here.
        if (!tag.isEmpty())
            tags << tag;
    }
    return tags;
}

QList<TagRow> tagRows(AppStore& store)
{
    Database* db = store.db();
    if (!db)
        return {};
    QHash<QString, qsizetype> indexByKey;
    QList<TagRow> rows;
    // Adds the uses to the row of the same key, or starts a row with this spelling. The hash holds
    // positions in rows, so rows must not be reordered until all tags have been met.
    const auto meet = [&](const QString& tag, int uses) {
        const QString key = tagKey(tag);
        const auto found = indexByKey.constFind(key);
        if (found == indexByKey.constEnd()) {
            indexByKey.insert(key, rows.size());
            rows.append(TagRow {tag, uses});
        } else {
            rows[*found].uses += uses;
        }
    };
    for (const QString& text : readTexts(*db,
             "SELECT tag FROM transactions WHERE tag <> ''\n"
             "UNION ALL SELECT tag FROM splits WHERE tag <> ''")) {
        for (const QString& tag : tagTokens(text))
            meet(tag, 1);
    }
    // Declared names come last and count 0, so they add only tags nothing uses yet and never
    // replace a spelling found in use.
    for (const QString& declared : readTexts(*db, "SELECT name FROM tag_list"))
        meet(declared, 0);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(),
        [&](const TagRow& a, const TagRow& b) { return collator.compare(a.name, b.name) < 0; });
    return rows;
}

bool addTag(AppStore& store, const QString& name)
{
    Database* db = store.db();
    QString cleaned = name;
    cleaned.replace(QLatin1Char(','), QLatin1Char(' '));
    cleaned = Blanks::trimmed(cleaned);
    if (!db || cleaned.isEmpty())
        return false;
    const QString key = tagKey(cleaned);
    // Looks through used tags as well as declared ones, so adding "food" while a row carries
    // "Food" succeeds without writing or reloading.
    for (const TagRow& row : tagRows(store)) {
        if (tagKey(row.name) == key)
            return true;
    }
    try {
        db->run("INSERT OR IGNORE INTO tag_list(name) VALUES (?)", {cleaned});
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return false;
    }
    store.reload();
    return true;
}

bool rewriteTag(AppStore& store, const QString& name, const std::optional<QString>& replacement)
{
    Database* db = store.db();
    if (!db)
        return false;
    const QString key = tagKey(name);
    const bool done = store.attempt([&] {
        Database::Transaction tx(*db);
        rewriteTable(*db, QStringLiteral("transactions"), key, replacement);
        rewriteTable(*db, QStringLiteral("splits"), key, replacement);
        const QStringList declared = db->query<QString>(
            "SELECT name FROM tag_list", {}, [](const Database::Row& row) { return row.text(0); });
        for (const QString& declaredName : declared) {
            if (tagKey(declaredName) == key)
                db->run("DELETE FROM tag_list WHERE name = ?", {declaredName});
        }
        // Must follow the deletions: when only the letter case changes, "food" to "Food", the new
        // name has the same key and the loop above would remove it again.
        if (replacement)
            db->run("INSERT OR IGNORE INTO tag_list(name) VALUES (?)", {*replacement});
        tx.commit();
    });
    if (done)
        store.reload();
    return done;
}

} // namespace vesmor
