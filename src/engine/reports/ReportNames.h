#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

#include <algorithm>

// Names in report lists are ordered the way people read them: by the user's language, without
// regard to letter case. Equal names keep the order they came in.
namespace vesmor::ReportNames {

// The collation of names; English rules when the session names no language.
const QCollator& collator();

inline bool less(const QString& a, const QString& b)
{
    return collator().compare(a, b) < 0;
}

// Sorts items by the name `nameOf` gives, keeping the order of equal names.
template<class List, class NameOf> void sortBy(List& items, NameOf nameOf)
{
    std::stable_sort(
        items.begin(), items.end(), [&](const auto& a, const auto& b) { return less(nameOf(a), nameOf(b)); });
}

inline void sort(QStringList& names)
{
    sortBy(names, [](const QString& name) -> const QString& { return name; });
}

} // namespace vesmor::ReportNames
