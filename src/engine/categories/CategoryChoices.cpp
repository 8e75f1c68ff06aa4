/*
 * Turns the typed text and the category paths into the entries a chooser lists. A blank query
 * gives the paths in their given order; otherwise the matches are ranked, sorted and cut to a
 * limit, and an entry for the typed text may follow. Matching runs on lower-case copies, while
 * each entry is built from the path as given, found again by its index.
 */
#include "categories/CategoryChoices.h"

#include <algorithm>

namespace vesmor {

namespace {

constexpr qsizetype unsearchedLimit = 300;
constexpr qsizetype searchedLimit = 200;

QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [&](qsizetype i) { return text.at(i) == u' ' || text.at(i) == u'\t'; };
    while (begin < end && blank(begin))
        ++begin;
    while (end > begin && blank(end - 1))
        --end;
    return text.mid(begin, end - begin);
}

// 0 when the path begins with the query, 1 when one of its words does (words lie between ":"
// and " "), 2 otherwise.
int rank(const QString& lowerPath, const QString& query)
{
    if (lowerPath.startsWith(query))
        return 0;
    const auto separates = [](QChar c) { return c == u':' || c == u' '; };
    // A query such as ":food" can't begin a word, so it ranks last unless the path begins with it.
    // front() needs a query that isn't empty, which the caller has checked.
    if (separates(query.front()))
        return 2;
    // Later hits count too: "car" in "scarf:car" is found at 1 after "s", then at 6 after ":",
    // which gives 1.
    for (qsizetype at = lowerPath.indexOf(query); at > 0; at = lowerPath.indexOf(query, at + 1)) {
        if (separates(lowerPath.at(at - 1)))
            return 1;
    }
    return 2;
}

CategoryChoice entryOf(const QString& path, const CategoryChoiceRules& rules)
{
    return {QStringLiteral("c:") + path, rules.label ? rules.label(path) : path, path};
}

} // namespace

QList<CategoryChoice> categoryChoices(
    const QStringList& choices, const QString& query, const CategoryChoiceRules& rules)
{
    QList<CategoryChoice> entries;
    const QString typed = trimmedOfSpacesAndTabs(query);
    const QString wanted = typed.toLower();
    if (wanted.isEmpty()) {
        if (rules.allowNone)
            entries.append({QStringLiteral("none"), rules.placeholder, QString()});
        for (qsizetype i = 0; i < choices.size() && i < unsearchedLimit; ++i)
            entries.append(entryOf(choices[i], rules));
        return entries;
    }
    struct Found {
        int rank;
        QString lower;
        qsizetype index;
    };
    QList<Found> found;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const QString lower = choices[i].toLower();
        if (lower.contains(wanted))
            found.append({rank(lower, wanted), lower, i});
    }
    // Choices equal in rank and lower-case path keep their given order.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.lower < b.lower;
    });
    for (qsizetype i = 0; i < found.size() && i < searchedLimit; ++i)
        entries.append(entryOf(choices[found[i].index], rules));
    if (rules.allowNew) {
        // Compares whole paths, so typing "Fuel" still offers a new category when the choices hold
        // just "Auto:Fuel".
        const bool known = std::any_of(choices.cbegin(), choices.cend(),
            [&](const QString& path) { return path.compare(typed, Qt::CaseInsensitive) == 0; });
        if (!known)
            entries.append({QStringLiteral("new"),
                QStringLiteral("Use new category “") + typed + QStringLiteral("”"), typed});
    }
    return entries;
}

} // namespace vesmor
