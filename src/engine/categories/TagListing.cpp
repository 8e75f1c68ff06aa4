/*
 * Turns already loaded tag rows and counts into what a tag list displays, and a typed name into
 * the value a rename passes on. It works on its arguments alone and touches no store.
 */
#include "categories/TagListing.h"

namespace vesmor::TagListing {

QList<TagRow> shown(const QList<TagRow>& rows, const QString& filter)
{
    const QString query = filter.trimmed().toLower();
    if (query.isEmpty())
        return rows;
    QList<TagRow> result;
    for (const TagRow& row : rows) {
        if (row.name.toLower().contains(query))
            result.append(row);
    }
    return result;
}

QString emptyMessage(const QList<TagRow>& rows)
{
    // Expects the unfiltered rows: an empty list here means that no tag exists, not that the
    // filter matched none.
    return rows.isEmpty() ? QStringLiteral("No tags yet. Choose New Tag… to create one.")
                          : QStringLiteral("No matching tags.");
}

QString usesText(int uses)
{
    return uses == 1 ? QStringLiteral("1 use") : QString::number(uses) + QStringLiteral(" uses");
}

QString deleteExplanation(int uses)
{
    if (uses <= 0)
        return QStringLiteral("No transactions use this tag.");
    return QStringLiteral("It will be removed from ") + QString::number(uses)
        + QStringLiteral(" transaction or split line") + (uses == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(". The transactions themselves are not changed.");
}

std::optional<QString> renameReplacement(const QString& typed)
{
    QString name = typed.trimmed();
    name.replace(QLatin1Char(','), QLatin1Char(' '));
    // Trimmed again because a comma at an end has just become a blank: ",food" gives " food", then
    // "food".
    name = name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace vesmor::TagListing
