/*
 * Maps each graph kind to its title and back. The switch in title holds the texts, and fromTitle
 * searches them by walking all(), so a kind left out of that list could not be found by its title.
 */
#include "graphs/GraphKind.h"

namespace vesmor::GraphKinds {

const QList<GraphKind>& all()
{
    static const QList<GraphKind> kinds = {GraphKind::accountBalance, GraphKind::assetAllocation,
        GraphKind::expenses, GraphKind::income, GraphKind::incomeExpenses, GraphKind::netWorth};
    return kinds;
}

QString title(GraphKind kind)
{
    switch (kind) {
    case GraphKind::accountBalance:
        return QStringLiteral("Account Balance");
    case GraphKind::assetAllocation:
        return QStringLiteral("Asset Allocation");
    case GraphKind::expenses:
        return QStringLiteral("Expenses");
    case GraphKind::income:
        return QStringLiteral("Income");
    case GraphKind::incomeExpenses:
        return QStringLiteral("Income and Expenses");
    case GraphKind::netWorth:
        return QStringLiteral("Net Worth");
    }
    // Reached only by a value outside the enumerators; having no default label lets compilers warn
    // of an unhandled kind.
    return {};
}

std::optional<GraphKind> fromTitle(const QString& text)
{
    for (GraphKind kind : all()) {
        if (title(kind) == text)
            return kind;
    }
    return std::nullopt;
}

} // namespace vesmor::GraphKinds
