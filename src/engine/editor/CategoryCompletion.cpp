/*
 * Picks the names in a pool that fit a typed text and puts them in order. matches() lower-cases
 * both sides before it calls rank(), whose comparisons are case-sensitive, then sorts by rank and
 * name and cuts the list to length. isNewCategory() compares whole names instead, ignoring
 * capitals.
 */
#include "editor/CategoryCompletion.h"

#include "core/Blanks.h"

#include <algorithm>

namespace vesmor::CategoryCompletion {

namespace {

constexpr qsizetype blankQueryRows = 12;
constexpr qsizetype matchRows = 10;

// In "auto:fuel" the query "fu" fits through the second level. A query that holds ":" itself
// cannot fit a level, so it ranks 0, 2 or 3.
bool levelBeginsWith(const QString& name, const QString& query)
{
    const QStringList levels = name.split(u':', Qt::SkipEmptyParts);
    return std::any_of(
        levels.cbegin(), levels.cend(), [&](const QString& level) { return level.startsWith(query); });
}

bool namesEntry(const QStringList& pool, const QString& text)
{
    return std::any_of(pool.cbegin(), pool.cend(),
        [&](const QString& name) { return name.compare(text, Qt::CaseInsensitive) == 0; });
}

} // namespace

int rank(const QString& name, const QString& query)
{
    if (name.startsWith(query))
        return 0;
    if (levelBeginsWith(name, query))
        return 1;
    if (name.contains(query))
        return 2;
    return 3;
}

QStringList matches(const QStringList& pool, const QString& text)
{
    const QString query = Blanks::trimmed(text).toLower();
    if (query.isEmpty())
        return pool.mid(0, blankQueryRows);

    struct Candidate {
        int rank;
        QString lower;
        QString name;
    };
    QList<Candidate> kept;
    for (const QString& name : pool) {
        const QString lower = name.toLower();
        // One exact entry empties the whole list, including the candidates kept so far.
        if (lower == query)
            return {};
        const int fit = rank(lower, query);
        if (fit < 3)
            kept.append({fit, lower, name});
    }
    // Stable, so names equal in lower case keep their pool order.
    std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.lower < b.lower;
    });
    // The cut comes after the sort, so a good match late in the pool still displaces a weaker one.
    QStringList shown;
    for (qsizetype i = 0; i < kept.size() && i < matchRows; ++i)
        shown << kept.at(i).name;
    return shown;
}

bool isNewCategory(const QStringList& pool, const QString& text)
{
    const QString trimmed = Blanks::trimmed(text);
    return !trimmed.isEmpty() && !trimmed.startsWith(u'[') && !namesEntry(pool, trimmed);
}

} // namespace vesmor::CategoryCompletion
