#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vesmor {

// The entries a category chooser lists for what the user has typed.
struct CategoryChoice {
    QString id; // "c:" and the path, "none", or "new"
    QString title;
    QString value; // what choosing the entry selects; "" for no category

    bool operator==(const CategoryChoice&) const = default;
};

struct CategoryChoiceRules {
    QString placeholder; // the title of the entry for no category
    bool allowNone = false; // the unsearched list begins with the entry for no category
    bool allowNew = false; // a search that names no category offers to use the typed text
    std::function<QString(const QString&)> label; // the title of a path; the path itself when unset
};

// Unsearched (the query blank after trimming spaces and tabs): the entry for no category when
// allowed, then the first 300 choices in their order. Searched: the choices whose path holds the
// query in any letter case, those beginning with it first, then those with a word beginning with
// it, then the rest, each group by path, at most 200; then the entry for a new category unless
// a choice equals the typed text in any letter case.
QList<CategoryChoice> categoryChoices(
    const QStringList& choices, const QString& query, const CategoryChoiceRules& rules);

} // namespace vesmor
