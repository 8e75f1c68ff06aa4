#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// The graph pages; the title is also the stored text (start-screen codes "graph:<title>").
enum class GraphKind { accountBalance, assetAllocation, expenses, income, incomeExpenses, netWorth };

namespace GraphKinds {
const QList<GraphKind>& all();
QString title(GraphKind kind);
// Exact, case-sensitive match of a title.
std::optional<GraphKind> fromTitle(const QString& title);
} // namespace GraphKinds

} // namespace vesmor
