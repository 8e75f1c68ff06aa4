/*
 * Carries a renamed or deleted account or category into the places that hold its name as plain
 * text. The database functions update plain columns with SQL and send JSON columns through
 * rewriteJsonColumn, which applies a change to each text and writes back only the rows that it
 * altered. A TextChange decides which names match: one exact text, or a category path with what
 * lies below it. An account is named both by its bare name and as a category in square brackets,
 * so both forms are searched. No function here opens a transaction, and the preferences are
 * rewritten separately from the database.
 */
#include "store/StoredNames.h"

#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "prefs/PreferenceKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace vesmor::StoredNames {

namespace {

// What a rename or a deletion makes of one stored text: the new text, or nothing when the text
// does not name what changes.
using TextChange = std::function<std::optional<QString>(const QString&)>;

// The category text that stands for a transfer to an account: "Cash" becomes "[Cash]". It has to
// equal the stored form exactly, as the queries compare it with =.
QString bracketed(const QString& account)
{
    return QLatin1Char('[') + account + QLatin1Char(']');
}

// Matches one whole text and nothing below it. The lambda keeps its own copies of both texts, so
// the returned change may outlive the arguments.
TextChange exactly(const QString& from, const QString& to)
{
    return [from, to](const QString& text) -> std::optional<QString> {
        if (text == from)
            return to;
        return std::nullopt;
    };
}

// A category path and everything below it, in exactly its letter case, as the rows file them.
TextChange subtree(const QString& from, const QString& to)
{
    return [from, to](const QString& text) -> std::optional<QString> {
        if (text == from)
            return to;
        // The character after the prefix must be a colon, so that a longer name is left alone.
        // With "Food" renamed to "Meals", "Food:Out" becomes "Meals:Out", while "Foodstuff" has an
        // "s" at position 4 and gives nothing. The size test comes first because at() needs a
        // position inside the text.
        if (text.size() > from.size() && text.startsWith(from) && text.at(from.size()) == u':')
            return to + text.mid(from.size());
        return std::nullopt;
    };
}

// A category and everything below it all become one other text.
TextChange wholeSubtree(const QString& from, const QString& to)
{
    const TextChange paths = subtree(from, to);
    return [paths, to](const QString& text) -> std::optional<QString> {
        // The path change serves only as a test and its result is dropped: with "Food" and the
        // target "Misc", both "Food" and "Food:Out" become "Misc".
        if (paths(text))
            return to;
        return std::nullopt;
    };
}

// Applies the change to the text member `key` of the object; true when it changed.
bool changeMember(QJsonObject& object, const QString& key, const TextChange& change)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return false;
    const std::optional<QString> changed = change(value.toString());
    // A change that yields the same text counts as none, so the caller does not write the row for
    // nothing.
    if (!changed || *changed == value.toString())
        return false;
    object.insert(key, *changed);
    return true;
}

// Applies the change to every text of the array member `key`; true when one changed.
bool changeListMember(QJsonObject& object, const QString& key, const TextChange& change)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        return false;
    // This is a copy, so the edits below reach the object only through the insert at the end.
    QJsonArray list = value.toArray();
    bool changed = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isString())
            continue;
        const std::optional<QString> text = change(list.at(i).toString());
        if (text && *text != list.at(i).toString()) {
            list.replace(i, *text);
            changed = true;
        }
    }
    if (changed)
        object.insert(key, list);
    return changed;
}

// The series' split lines: an array of objects with "category" and "transfer".
std::optional<QString> changedSplitLines(
    const QString& json, const TextChange& category, const TextChange& transfer)
{
    // Text that does not parse gives a null document, which is not an array, so such a row stays
    // as it is.
    QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isArray())
        return std::nullopt;
    QJsonArray lines = document.array();
    bool changed = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).isObject())
            continue;
        QJsonObject line = lines.at(i).toObject();
        // The single | makes both sides run. With || a line whose category changed would skip its
        // transfer and keep the old account name there. An empty TextChange tests false, so a
        // caller passes {} for the member it wants left alone.
        const bool lineChanged = (category && changeMember(line, QStringLiteral("category"), category))
            | (transfer && changeMember(line, QStringLiteral("transfer"), transfer));
        if (lineChanged) {
            lines.replace(i, line);
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    return QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact));
}

// A report configuration's JSON: its "categories" list.
std::optional<QString> changedConfig(const QString& json, const TextChange& category)
{
    QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    QJsonObject config = document.object();
    // A configuration without a "categories" array, or with no matching name in it, yields
    // nothing, and its row is not written.
    if (!changeListMember(config, QStringLiteral("categories"), category))
        return std::nullopt;
    return QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact));
}

// A budget template: an object of cents by category path.
std::optional<QString> changedTemplate(const QString& json, const TextChange& category)
{
    QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject amounts = document.object();
    // The names are the keys here, so the object is built anew, and entries that do not match keep
    // their key and amount. With "Food" renamed to "Meals", {"Food:Out": 5000, "Rent": 90000}
    // becomes {"Meals:Out": 5000, "Rent": 90000}.
    QJsonObject renamed;
    bool changed = false;
    for (auto entry = amounts.begin(); entry != amounts.end(); ++entry) {
        const std::optional<QString> key = category(entry.key());
        changed = changed || (key && *key != entry.key());
        renamed.insert(key.value_or(entry.key()), entry.value());
    }
    if (!changed)
        return std::nullopt;
    return QString::fromUtf8(QJsonDocument(renamed).toJson(QJsonDocument::Compact));
}

// Rewrites the JSON column of every row of the table that the change touches.
void rewriteJsonColumn(Database& db, const QString& table, const QString& column,
    const std::function<std::optional<QString>(const QString&)>& rewrite)
{
    // The rows are gathered in a list first, so the updates do not run in the middle of reading
    // the same table. Table and column names cannot be bound as parameters, so they are joined
    // into the SQL; the callers here pass fixed literals, and the table needs an id column.
    const QList<std::pair<qint64, QString>> rows = db.query<std::pair<qint64, QString>>(
        QStringLiteral("SELECT id, ") + column + QStringLiteral(" FROM ") + table, {},
        [](const Database::Row& row) { return std::pair {row.int64(0), row.text(1)}; });
    for (const auto& [id, json] : rows) {
        if (const std::optional<QString> changed = rewrite(json)) {
            db.run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column
                    + QStringLiteral(" = ? WHERE id = ?"),
                {*changed, id});
        }
    }
}

void rewriteSeriesLines(Database& db, const TextChange& category, const TextChange& transfer)
{
    // Capturing by reference works because rewriteJsonColumn is done with the lambda before it
    // returns.
    rewriteJsonColumn(db, QStringLiteral("scheduled"), QStringLiteral("splits_json"),
        [&](const QString& json) { return changedSplitLines(json, category, transfer); });
}

} // namespace

// Transfers hold the bare name and categories the bracketed one, so each column is matched in its
// own form. Renaming "Cash" to "Wallet" turns a transfer_account of "Cash" into "Wallet" and a
// category of "[Cash]" into "[Wallet]". Saved reports get only the bracketed change, as
// changedConfig looks at categories alone.
void renameAccount(Database& db, const QString& from, const QString& to)
{
    const QString oldCategory = bracketed(from);
    const QString newCategory = bracketed(to);
    db.run("UPDATE transactions SET transfer_account = ? WHERE transfer_account = ?", {to, from});
    db.run("UPDATE splits SET transfer_account = ? WHERE transfer_account = ?", {to, from});
    db.run("UPDATE transactions SET category = ? WHERE category = ?", {newCategory, oldCategory});
    db.run("UPDATE splits SET category = ? WHERE category = ?", {newCategory, oldCategory});
    db.run("UPDATE scheduled SET category = ? WHERE category = ?", {newCategory, oldCategory});
    rewriteSeriesLines(db, exactly(oldCategory, newCategory), exactly(from, to));
    rewriteJsonColumn(db, QStringLiteral("saved_reports"), QStringLiteral("json"),
        [&](const QString& json) { return changedConfig(json, exactly(oldCategory, newCategory)); });
}

void renameCategory(Database& db, const QString& from, const QString& to)
{
    // One change serves all three JSON columns, so they agree on which paths belong to the
    // category. The split lines get an empty change for transfers, which name accounts.
    const TextChange change = subtree(from, to);
    rewriteSeriesLines(db, change, {});
    rewriteJsonColumn(db, QStringLiteral("saved_reports"), QStringLiteral("json"),
        [&](const QString& json) { return changedConfig(json, change); });
    rewriteJsonColumn(db, QStringLiteral("budget_templates"), QStringLiteral("json"),
        [&](const QString& json) { return changedTemplate(json, change); });
}

void reassignCategory(Database& db, const QString& name, const QString& target)
{
    const QString subtreePrefix = name + QLatin1Char(':');
    // substr counts characters while QString::size counts UTF-16 units, so the length comes from
    // the UCS-4 form; otherwise a name with an emoji would compare one character too many and miss
    // its subcategories. For "Food" the first 5 characters must be "Food:", which takes "Food:Out"
    // and leaves "Foodstuff". Unlike LIKE, this gives % and _ in a name no special meaning.
    db.run("UPDATE scheduled SET category = ? WHERE category = ? OR substr(category, 1, ?) = ?",
        {target, name, qint64(subtreePrefix.toUcs4().size()), subtreePrefix});
    rewriteSeriesLines(db, wholeSubtree(name, target), {});
}

void renameInPreferences(const QString& from, const QString& to)
{
    const TextChange change = subtree(from, to);
    const QString& graphsKey = PreferenceKeys::customGraphs;
    const QVariant graphsStored = AppSettings::value(graphsKey);
    // The graphs are kept as JSON bytes. A setting that is absent or of another type is left
    // alone, and the write below stores bytes again, so this test still holds next time.
    if (graphsStored.typeId() == QMetaType::QByteArray) {
        QJsonArray graphs = QJsonDocument::fromJson(graphsStored.toByteArray()).array();
        bool changed = false;
        for (qsizetype i = 0; i < graphs.size(); ++i) {
            // Values taken out of a JSON array or object are copies, so a changed config must go
            // back into its graph and the graph back into the array; without either step the
            // rename would be lost.
            QJsonObject graph = graphs.at(i).toObject();
            QJsonObject config = graph.value(QStringLiteral("config")).toObject();
            if (changeListMember(config, QStringLiteral("categories"), change)) {
                graph.insert(QStringLiteral("config"), config);
                graphs.replace(i, graph);
                changed = true;
            }
        }
        if (changed)
            AppSettings::setValue(graphsKey, QJsonDocument(graphs).toJson(QJsonDocument::Compact));
    }
    const QString& filterKey = PreferenceKeys::calendarFilter;
    // The calendar's filter is stored as text and has its names in a "categories" list, as a
    // report configuration does, so changedConfig serves it too.
    if (const std::optional<QString> filter = AppSettings::textValue(filterKey)) {
        if (const std::optional<QString> changed = changedConfig(*filter, change))
            AppSettings::setValue(filterKey, *changed);
    }
}

void renameAccountInPreferences(const QString& from, const QString& to)
{
    // The closing bracket is part of the text compared, so renaming "Cash" does not touch a filter
    // on "[Cash 2]".
    renameInPreferences(bracketed(from), bracketed(to));
}

void dropAccount(Database& db, const QString& name)
{
    const QString category = bracketed(name);
    db.run("UPDATE transactions SET transfer_account = '' WHERE transfer_account = ?", {name});
    db.run("UPDATE splits SET transfer_account = '' WHERE transfer_account = ?", {name});
    db.run("UPDATE transactions SET category = '' WHERE category = ?", {category});
    db.run("UPDATE splits SET category = '' WHERE category = ?", {category});
    db.run("UPDATE scheduled SET category = '' WHERE category = ?", {category});
    // Mapping to an empty text leaves the "category" and "transfer" members in the split line with
    // nothing in them, rather than removing them.
    rewriteSeriesLines(db, exactly(category, QString()), exactly(name, QString()));
}

qint64 transfersNaming(Database& db, qint64 accountID, const QString& name)
{
    const QString category = bracketed(name);
    // A split line takes its account from its transaction, hence the join. The numbered parameters
    // are used in both counts, so three values are enough. The OR counts a row once even when both
    // of its columns name the account; two such rows and one such split line give 3.
    return db
        .query<qint64>(
            "SELECT (SELECT COUNT(*) FROM transactions\n"
            "        WHERE account_id <> ?1 AND (transfer_account = ?2 OR category = ?3))\n"
            "     + (SELECT COUNT(*) FROM splits s JOIN transactions t ON t.id = s.txn_id\n"
            "        WHERE t.account_id <> ?1 AND (s.transfer_account = ?2 OR s.category = ?3))",
            {accountID, name, category}, [](const Database::Row& row) { return row.int64(0); })
        .value(0);
}

} // namespace vesmor::StoredNames
