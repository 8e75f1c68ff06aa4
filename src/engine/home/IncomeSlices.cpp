#include "home/IncomeSlices.h"

namespace vesmor {

QList<IncomeSlice> incomeSlices(const QList<CatNode>& income)
{
    constexpr int named = 6;
    constexpr int otherColour = 11;
    QList<IncomeSlice> slices;
    qint64 rest = 0;
    for (const CatNode& node : income) {
        if (node.total <= 0)
            continue;
        if (slices.size() < named)
            slices << IncomeSlice {node.name, node.total, int(slices.size())};
        else
            rest += node.total;
    }
    if (rest >= 1)
        slices << IncomeSlice {QStringLiteral("Other"), rest, otherColour};
    return slices;
}

} // namespace vesmor
