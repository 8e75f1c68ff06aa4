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

QList<CloudWord> buildCloud(const AppStore& store, const ReportLineList& lines)
{
    LineCategories categories(store, lines.storage().categories);
    QHash<QString, qint64> spent;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const PackedLine& line = lines.packed(i);
        const QString& top = categories.top(line.category);
        if (top.isEmpty()) {
            if (line.cents <= 0)
                addCents(spent[QStringLiteral("Uncategorized")], negatedCents(line.cents));
        } else if (!categories.isIncome(line.category)) {
            addCents(spent[top], negatedCents(line.cents));
        }
    }
    QList<CloudWord> words;
    for (auto it = spent.cbegin(); it != spent.cend(); ++it) {
        if (it.value() > 0)
            words.append({it.key(), it.value(), 0, 0});
    }
    // Equal sums come by name, which decides the colours and who stays at the limit.
    ReportNames::sortBy(words, [](const CloudWord& word) -> const QString& { return word.name; });
    std::stable_sort(words.begin(), words.end(), [](const CloudWord& a, const CloudWord& b) { return a.cents > b.cents; });
    if (words.size() > mostWords)
        words.resize(mostWords);
    for (qsizetype rank = 0; rank < words.size(); ++rank) {
        CloudWord& word = words[rank];
        word.colorIndex = int(rank);
        word.size = smallestSize + sizeRange * std::sqrt(double(word.cents) / double(words.first().cents));
    }
    ReportNames::sortBy(words, [](const CloudWord& word) -> const QString& { return word.name; });
    return words;
}

} // namespace vesmor
