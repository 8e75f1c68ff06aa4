#pragma once

#include "budget/BudgetPlan.h"

#include <QByteArray>

namespace vesmor {

class AppStore;

// Reads the five budget tables into one plan. With no file open: the empty plan. A failing
// table ends the reading: the error message is set once and the plan holds the tables read
// before it. A template whose JSON is not an object of whole numbers loads with no amounts.
BudgetPlan loadBudgetPlan(AppStore& store);

// The template JSON: one compact object of category → cents.
QByteArray encodeTemplateAmounts(const QMap<QString, qint64>& amounts);
// Nothing unless the text is a JSON object whose every value is a whole number of cents.
std::optional<QMap<QString, qint64>> decodeTemplateAmounts(const QByteArray& json);

} // namespace vesmor
