#pragma once

#include "store/CategoryParents.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;
class Database;

// One category as the category manager lists it. The name is the full path, its levels joined
// with ":".
struct CategoryRow {
    QString name;
    QString description;
    bool isIncome = false;
    bool isTax = false;
    QString taxForm;

    bool operator==(const CategoryRow&) const = default;

    // The number of ":" in the name: 0 for a top-level category.
    int depth() const;
    // The text after the last ":" (the whole name when there is none).
    QString leaf() const;
};

// Every category, ordered by name without regard to ASCII letter case, so that a category is
// followed by its subcategories. Empty when no file is open or the list cannot be read.
QList<CategoryRow> categoryRows(AppStore& store);

// Creates the category `name` (trimmed, ":" becoming "-") under `parent` (empty or nothing for
// the top level) together with its missing ancestors, which take its type and tax flag.
// False, with the reason in the store's error message, when nothing was created.
bool addCategory(AppStore& store, const QString& name, const std::optional<QString>& parent,
    const QString& description, bool isIncome, bool isTax, const QString& taxForm);

// Writes the attributes of a listed category and, when the typed leaf gives it another name,
// renames it and its subcategories in every table that files by category.
bool updateCategory(AppStore& store, const CategoryRow& row, const QString& newLeaf,
    const QString& description, bool isIncome, bool isTax, const QString& taxForm);

// Moves a category with its subcategories under `parent` (empty or nothing for the top level).
// True also when it is there already, in which case nothing is written.
bool moveCategory(AppStore& store, const QString& name, const std::optional<QString>& parent);

// Deletes a category with its subcategories; their transactions and split lines take
// `reassignTo` (no category when nothing is given). A target inside the deleted branch is
// refused with a message and nothing changes.
void deleteCategory(AppStore& store, const QString& name, const std::optional<QString>& reassignTo);

// The transactions and split lines filed under the category or any of its subcategories.
int categoryUseCount(AppStore& store, const QString& name);

} // namespace vesmor
