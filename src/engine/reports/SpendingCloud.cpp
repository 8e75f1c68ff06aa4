/*
 * Turns report lines into the sized and coloured words of a spending cloud. add() sums the lines
 * it keeps under the index of their category text, and finish() folds those sums into top-level
 * names, ranks them, cuts them to the limit and returns them by name. Sizes are relative to the
 * largest sum, so finish() belongs after the last line has been added.
 */
#include "reports/SpendingCloud.h"

#include "reports/LineCategories.h"
#include "reports/ReportNames.h"
#include "reports/ReportSums.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace vesmor {

namespace {

constexpr int mostWords = 60;
constexpr double smallestSize = 13;
constexpr double sizeRange = 38;

} // namespace

CloudSums::CloudSums(const AppStore& store, const ReportTexts& texts)
    : categories_(store, texts.categories)
{
}

CloudSums::CloudSums(const CategoryKinds& kinds, const ReportTexts& texts)
    : categories_(kinds, texts.categories)
{
}

void CloudSums::add(const PackedLine& line)
{
    // Deposits without a category are income; income categories make no word.
    const bool uncategorized = categories_.top(line.category).isEmpty();
    if (uncategorized ? line.cents > 0 : categories_.isIncome(line.category))
        return;
    // Spending is negative in a line, so the sign is turned: a purchase of -2000 and a refund of
    // 500 in one category leave 1500.
    spent_.add(line.category, negatedCents(line.cents));
}

QList<CloudWord> CloudSums::finish()
{
    QHash<QString, qint64> byName;
    spent_.forEach([&](qint32 category, qint64 cents) {
        const QString& top = categories_.top(category);
        addCents(byName[top.isEmpty() ? QStringLiteral("Uncategorized") : top], cents);
    });
    QList<CloudWord> words;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        // A category whose refunds equal or outweigh its spending makes no word, which also keeps
        // the divisor and the root below above zero.
        if (it.value() > 0)
            words.append({it.key(), it.value(), 0, 0});
    }
    // Equal sums come by name, which decides the colours and who stays at the limit.
    ReportNames::sortBy(words, [](const CloudWord& word) -> const QString& { return word.name; });
    std::stable_sort(
        words.begin(), words.end(), [](const CloudWord& a, const CloudWord& b) { return a.cents > b.cents; });
    if (words.size() > mostWords)
        words.resize(mostWords);
    for (qsizetype rank = 0; rank < words.size(); ++rank) {
        CloudWord& word = words[rank];
        word.colorIndex = int(rank);
        // The square root softens the differences: a word with a quarter of the largest sum gets
        // 13 + 38 * 0.5 = 32 points, not 22.5.
        word.size = smallestSize + sizeRange * std::sqrt(double(word.cents) / double(words.first().cents));
    }
    ReportNames::sortBy(words, [](const CloudWord& word) -> const QString& { return word.name; });
    return words;
}

QList<CloudWord> buildCloud(const AppStore& store, const ReportLineList& lines)
{
    CloudSums sums(store, lines.storage());
    lines.feed([&sums](const PackedLine& line) { sums.add(line); });
    return sums.finish();
}

} // namespace vesmor
