#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// The tabs of an account page. The title is also the text that page memory keys carry.
enum class PaneTab { transactions, spending, income, balances };

namespace PaneTabs {
const QList<PaneTab>& all();
// "Transactions", "Spending", "Income", "Balance History".
QString title(PaneTab tab);
std::optional<PaneTab> fromTitle(const QString& title);
} // namespace PaneTabs

} // namespace vesmor
