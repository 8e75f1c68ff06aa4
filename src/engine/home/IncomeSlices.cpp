#include "home/IncomeSlices.h"

#include "core/MoneyTotal.h"

namespace vesmor {

QList<IncomeSlice> incomeSlices(const QList<CatNode>& income)
{
    constexpr int named = 6;
    constexpr int otherColour = 11;
    QList<IncomeSlice> slices;
    MoneyTotal rest;
    for (const CatNode& node : income) {
        if (node.total <= 0)
            continue;
        if (slices.size() < named)
            slices << IncomeSlice {node.name, node.total, int(slices.size())};
        else
            rest += node.total;
    }
    // A rest past what amounts hold is left out rather than shown wrapped round.
    if (const std::optional<qint64> cents = rest.value(); cents && *cents >= 1)
        slices << IncomeSlice {QStringLiteral("Other"), *cents, otherColour};
    return slices;
}

} // namespace vesmor
