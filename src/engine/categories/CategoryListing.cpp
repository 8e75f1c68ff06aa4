/*
 * Derives what a category manager shows and offers from a flat list of rows, in which the ":"
 * inside a name is the one sign of nesting. The functions share no state and work on their
 * arguments alone, so the caller keeps the collapsed names and the filter and asks again after a
 * change. Move targets and survivors rest on the same branch test, isWithin, and differ in that
 * the present parent is no move target but does survive.
 */
#include "categories/CategoryListing.h"

namespace vesmor::CategoryListing {

namespace {

// Blanks of every kind and tabs, as a filter typed or pasted may carry them.
QString normalisedFilter(const QString& filter)
{
    return filter.trimmed().toLower();
}

QString parentOf(const QString& name)
{
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : name.left(colon);
}

// Walks up the name's ancestors, so that "Collapse All" on a large tree costs the depth of each
// row rather than the number of collapsed branches.
bool hiddenByCollapse(const QString& name, const QSet<QString>& collapsed)
{
    if (collapsed.isEmpty())
        return false;
    // Cuts one level per step: "A:B:C" is looked up as "A:B", then as "A". Stopping at colon 0
    // matters because lastIndexOf takes a start of -1 as the last character and would begin again
    // from the end.
    for (qsizetype colon = name.lastIndexOf(QLatin1Char(':')); colon > 0;
         colon = name.lastIndexOf(QLatin1Char(':'), colon - 1)) {
        if (collapsed.contains(name.left(colon)))
            return true;
    }
    return false;
}

} // namespace

QSet<QString> parentNames(const QList<CategoryRow>& rows)
{
    QSet<QString> parents;
    for (const CategoryRow& row : rows) {
        // Adds the direct parent alone: "A:B:C" adds "A:B", and "A" comes in through the row
        // "A:B".
        if (row.name.contains(QLatin1Char(':')))
            parents.insert(parentOf(row.name));
    }
    return parents;
}

bool isWithin(const QString& name, const QString& ancestor)
{
    // The added ":" keeps "Foodstuff" from counting as part of "Food".
    return name == ancestor || name.startsWith(ancestor + QLatin1Char(':'));
}

QList<CategoryRow> shown(
    const QList<CategoryRow>& rows, const QString& filter, const QSet<QString>& collapsed)
{
    const QString query = normalisedFilter(filter);
    QList<CategoryRow> result;
    for (const CategoryRow& row : rows) {
        const bool visible
            = query.isEmpty() ? !hiddenByCollapse(row.name, collapsed) : row.name.toLower().contains(query);
        if (visible)
            result.append(row);
    }
    return result;
}

QStringList moveTargets(const QList<CategoryRow>& rows, const QString& name)
{
    // Empty for a top-level category, so no named row is left out as its parent.
    const QString parent = parentOf(name);
    QStringList targets;
    for (const CategoryRow& row : rows) {
        if (!isWithin(row.name, name) && row.name != parent)
            targets.append(row.name);
    }
    return targets;
}

QStringList survivors(const QList<CategoryRow>& rows, const QString& name)
{
    QStringList names;
    for (const CategoryRow& row : rows) {
        if (!isWithin(row.name, name))
            names.append(row.name);
    }
    return names;
}

QString nameAfterMove(const QString& target, const QString& dropped)
{
    // Skipping empty parts makes "A:B:" give "B"; a text of nothing but colons has no level left
    // and is appended whole.
    const QStringList levels = dropped.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return target + QLatin1Char(':') + (levels.isEmpty() ? dropped : levels.last());
}

bool namesRow(const QList<CategoryRow>& rows, const QString& dropped)
{
    for (const CategoryRow& row : rows) {
        if (row.name == dropped)
            return true;
    }
    return false;
}

QString deleteExplanation(int uses)
{
    if (uses > 0)
        return QString::number(uses)
            + QStringLiteral(" transaction or split lines use it or its subcategories. Subcategories are "
                             "deleted too.");
    return QStringLiteral("No transactions use this category. Its subcategories are deleted too.");
}

} // namespace vesmor::CategoryListing
