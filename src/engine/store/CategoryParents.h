#pragma once

#include <QString>
#include <QStringList>

namespace vesmor {

class Database;

// The normalised paths of every level of a category path, from the top: " Auto : Fuel " gives
// "Auto" and "Auto:Fuel". The last element is the path itself.
QStringList categoryAncestry(const QString& path);

// Inserts every missing ancestor of a stored category, with the flags of the first descendant
// met. Never throws: a category list that cannot be read or an insert that fails is skipped.
void repairCategoryParents(Database& db);

} // namespace vesmor
