/*
 * Reads and edits a category tree that is stored as flat paths, with ":" between the levels. An
 * edit first checks the names and reports a refusal through the store's error message, then runs
 * its statements in one transaction inside store.attempt, and reloads the store once that
 * succeeded. Renaming and moving both come down to renameCategoryTree, which rewrites the path in
 * the tables that file by it; preferences follow after the commit. Deleting hands the transactions
 * and split lines of the branch to another category before its rows go.
 */
#include "categories/CategoryManagement.h"

#include "core/Blanks.h"
#include "core/UserError.h"
#include "database/Database.h"
#include "store/AppStore.h"
#include "store/StoredNames.h"

#include <QHash>
#include <QSet>

namespace vesmor {

namespace {

// Where category paths are filed, in the order a rename rewrites them.
struct PathColumn {
    const char* table;
    const char* column;
};
// A table that files by category path has to be listed here, or a rename leaves its rows under the
// old path.
constexpr PathColumn pathColumns[] = {
    {"categories", "name"},
    {"transactions", "category"},
    {"splits", "category"},
    {"scheduled", "category"},
    {"budget_items", "category"},
    {"budget_income", "category"},
};

// The subtree of a category is the category itself and every path that begins with its name
// and ":". SQLite's substr counts characters as code points, so the prefix length must be
// counted the same way: QString::size() counts UTF-16 units and would be one too long for
// every character outside the Basic Multilingual Plane.
struct SubtreePrefix {
    QString prefix;
    qint64 length = 0;
};

SubtreePrefix subtreePrefix(const QString& name)
{
    const QString prefix = name + QLatin1Char(':');
    // For "Food" this is "Food:" and 5.
    return {prefix, qint64(prefix.toUcs4().size())};
}

bool isInSubtree(const QString& path, const QString& name)
{
    return path == name || path.startsWith(name + QLatin1Char(':'));
}

// A level's name as typed: trimmed, and a ":" inside it would start a new level.
QString leafFromTyped(const QString& typed)
{
    // Can come out empty, which callers must refuse before building a path from it.
    QString leaf = Blanks::trimmed(typed);
    leaf.replace(QLatin1Char(':'), QLatin1Char('-'));
    return leaf;
}

// Whether another spelling of the name is listed, ignoring letter case in every script, not
// only in ASCII as SQLite's NOCASE would.
bool nameIsTaken(const AppStore& store, const QString& name)
{
    for (const QString& existing : store.categoryNames()) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

qint64 flag(bool value)
{
    return value ? 1 : 0;
}

// Moves the category `from` and everything below it to `to` in every column that files by
// category path. Throws the first failure; the caller's transaction is then rolled back.
void renameCategoryTree(Database& db, const QString& from, const QString& to)
{
    const SubtreePrefix old = subtreePrefix(from);
    const QString newPrefix = to + QLatin1Char(':');
    for (const PathColumn& target : pathColumns) {
        const QString table = QString::fromLatin1(target.table);
        const QString column = QString::fromLatin1(target.column);
        // Rewrites the paths below the category. substr counts from 1, so renaming "Food" to
        // "Meals" takes "Food:Fruit" from character 6 on and gives "Meals:" and "Fruit". Comparing
        // with substr rather than LIKE keeps "%" and "_" in a name from acting as wildcards.
        db.run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column
                + QStringLiteral(" = ? || substr(") + column + QStringLiteral(", ?) WHERE substr(") + column
                + QStringLiteral(", 1, ?) = ?"),
            {newPrefix, old.length + 1, old.length, old.prefix});
        // The category's own path has no ":" after its name, so the prefix test above passes it by
        // and it needs a statement of its own.
        db.run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column
                + QStringLiteral(" = ? WHERE ") + column + QStringLiteral(" = ?"),
            {to, from});
    }
    StoredNames::renameCategory(db, from, to);
}

int countInSubtree(Database& db, const QString& table, const QString& name)
{
    const SubtreePrefix subtree = subtreePrefix(name);
    try {
        return int(db.query<qint64>(QStringLiteral("SELECT COUNT(*) FROM ") + table
                             + QStringLiteral(" WHERE category = ? OR substr(category, 1, ?) = ?"),
                         {name, subtree.length, subtree.prefix},
                         [](const Database::Row& row) { return row.int64(0); })
                       .value(0));
    } catch (const UserError&) {
        // A failed count gives 0, just as a subtree without uses does.
        return 0;
    }
}

} // namespace

int CategoryRow::depth() const
{
    // 0 at the top level; "Food:Fruit:Citrus" gives 2.
    return int(name.count(QLatin1Char(':')));
}

QString CategoryRow::leaf() const
{
    // Without a ":" lastIndexOf gives -1, so mid starts at 0 and returns the whole name.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

QList<CategoryRow> categoryRows(AppStore& store)
{
    Database* db = store.db();
    if (!db)
        return {};
    try {
        // A name sorts before longer names that begin with it, so a parent comes before its
        // subcategories. NOCASE folds ASCII letters only.
        return db->query<CategoryRow>("SELECT name, description, is_income, is_tax, tax_form FROM categories "
                                      "ORDER BY name COLLATE NOCASE",
            {}, [](const Database::Row& row) {
                return CategoryRow {
                    row.text(0), row.text(1), row.int64(2) != 0, row.int64(3) != 0, row.text(4)};
            });
    } catch (const UserError&) {
        return {};
    }
}

// Adds the category together with its ancestors in one transaction, so a failure on the last
// insert takes back the ancestors too. The flags are those of the new category; the parent's are
// not consulted.
bool addCategory(AppStore& store, const QString& name, const std::optional<QString>& parent,
    const QString& description, bool isIncome, bool isTax, const QString& taxForm)
{
    Database* db = store.db();
    if (!db)
        return false;
    const QString leaf = leafFromTyped(name);
    if (leaf.isEmpty()) {
        store.setErrorMessage(QStringLiteral("The category needs a name."));
        return false;
    }
    // The leaf holds no ":" by now, so exactly one level is added below the parent: "Gas:Oil"
    // under "Auto" becomes "Auto:Gas-Oil".
    const QString fullName = parent && !parent->isEmpty() ? *parent + QLatin1Char(':') + leaf : leaf;
    if (nameIsTaken(store, fullName)) {
        store.setErrorMessage(QStringLiteral("A category named “%1” already exists.").arg(fullName));
        return false;
    }
    const bool done = store.attempt([&] {
        Database::Transaction tx(*db);
        QStringList ancestors = categoryAncestry(fullName);
        // The last entry is taken off because the new category gets its own insert below, with its
        // description and tax form.
        if (!ancestors.isEmpty())
            ancestors.removeLast();
        for (const QString& ancestor : ancestors) {
            // An ancestor that a constraint of the table refuses is skipped rather than failing
            // the whole addition. One that is inserted takes the new category's income and tax
            // flags and an empty description.
            db->run(
                "INSERT OR IGNORE INTO categories(name, description, is_income, is_tax) VALUES (?, '', ?, ?)",
                {ancestor, flag(isIncome), flag(isTax)});
        }
        // There is no OR IGNORE here: a refused row must fail the addition instead of passing for
        // success. The tax form is dropped unless the category is marked as tax.
        db->run(
            "INSERT INTO categories(name, description, is_income, is_tax, tax_form) VALUES (?, ?, ?, ?, ?)",
            {fullName, description, flag(isIncome), flag(isTax), isTax ? taxForm : QString()});
        tx.commit();
    });
    if (done)
        store.reload();
    return done;
}

bool updateCategory(AppStore& store, const CategoryRow& row, const QString& newLeaf,
    const QString& description, bool isIncome, bool isTax, const QString& taxForm)
{
    Database* db = store.db();
    if (!db)
        return false;
    const QString leaf = leafFromTyped(newLeaf);
    if (leaf.isEmpty()) {
        store.setErrorMessage(QStringLiteral("The category needs a name."));
        return false;
    }
    const QString& oldName = row.name;
    const qsizetype lastColon = oldName.lastIndexOf(QLatin1Char(':'));
    const QString parent = lastColon >= 0 ? oldName.left(lastColon) : QString();
    // Only the last level can change here: "Auto:Fuel" with the new leaf "Gas" becomes "Auto:Gas".
    // Changing the parent is moveCategory's work.
    const QString newName = parent.isEmpty() ? leaf : parent + QLatin1Char(':') + leaf;
    // A change of letter case alone renames the category itself, so only other names count.
    if (newName.compare(oldName, Qt::CaseInsensitive) != 0 && nameIsTaken(store, newName)) {
        store.setErrorMessage(QStringLiteral("A category named “%1” already exists.").arg(newName));
        return false;
    }
    const bool done = store.attempt([&] {
        Database::Transaction tx(*db);
        // Finds the row by its old name, so it has to run before the rename. Subcategories keep
        // their own flags and tax forms.
        db->run(
            "UPDATE categories SET description = ?, is_income = ?, is_tax = ?, tax_form = ? WHERE name = ?",
            {description, flag(isIncome), flag(isTax), isTax ? taxForm : QString(), oldName});
        if (newName != oldName)
            renameCategoryTree(*db, oldName, newName);
        tx.commit();
    });
    // Waits for the transaction to succeed, so that a failed rename leaves the preferences on the
    // old name.
    if (done && newName != oldName)
        StoredNames::renameInPreferences(oldName, newName);
    if (done)
        store.reload();
    return done;
}

bool moveCategory(AppStore& store, const QString& name, const std::optional<QString>& parent)
{
    Database* db = store.db();
    if (!db)
        return false;
    const QString leaf = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    const bool toTop = !parent || parent->isEmpty();
    const QString newName = toTop ? leaf : *parent + QLatin1Char(':') + leaf;
    // Already in place, which counts as success. This must come before the check for taken names,
    // which would find the category itself.
    if (newName == name)
        return true;
    // Moving "A" under "A:B" would turn it into "A:B:A", below a path that the same rewrite takes
    // away. The test also covers the category itself as parent.
    if (!toTop && isInSubtree(*parent, name)) {
        store.setErrorMessage(
            QStringLiteral("A category can't be moved into itself or one of its own subcategories."));
        return false;
    }
    if (nameIsTaken(store, newName)) {
        store.setErrorMessage(
            QStringLiteral("“%1” already exists, so “%2” can't be moved there.").arg(newName, leaf));
        return false;
    }
    const bool done = store.attempt([&] {
        Database::Transaction tx(*db);
        renameCategoryTree(*db, name, newName);
        tx.commit();
    });
    if (done)
        StoredNames::renameInPreferences(name, newName);
    if (done)
        store.reload();
    return done;
}

void deleteCategory(AppStore& store, const QString& name, const std::optional<QString>& reassignTo)
{
    Database* db = store.db();
    if (!db)
        return;
    // No choice and an empty choice mean the same: the lines are left with this empty category,
    // and the check below does not apply.
    const QString target = reassignTo.value_or(QString());
    // Transactions handed to a category of the branch being deleted would be left filed under
    // a category that no longer exists.
    if (!target.isEmpty() && isInSubtree(target, name)) {
        store.setErrorMessage(QStringLiteral(
            "The transactions can't be moved to “%1”, because it is deleted together with “%2”.")
                                  .arg(target, name));
        return;
    }
    const SubtreePrefix subtree = subtreePrefix(name);
    const bool done = store.attempt([&] {
        Database::Transaction tx(*db);
        // Uses the same subtree test as the DELETE below, so that no transaction or split line
        // stays filed under a row that goes.
        for (const char* table : {"transactions", "splits"}) {
            db->run(QStringLiteral("UPDATE ") + QString::fromLatin1(table)
                    + QStringLiteral(" SET category = ? WHERE category = ? OR substr(category, 1, ?) = ?"),
                {target, name, subtree.length, subtree.prefix});
        }
        StoredNames::reassignCategory(*db, name, target);
        db->run("DELETE FROM categories WHERE name = ? OR substr(name, 1, ?) = ?",
            {name, subtree.length, subtree.prefix});
        tx.commit();
    });
    if (done)
        store.reload();
}

int categoryUseCount(AppStore& store, const QString& name)
{
    Database* db = store.db();
    if (!db)
        return 0;
    // Transactions and split lines are counted separately: a transaction filed in the branch with
    // two split lines there adds 3.
    return countInSubtree(*db, QStringLiteral("transactions"), name)
        + countInSubtree(*db, QStringLiteral("splits"), name);
}

} // namespace vesmor
