#pragma once

#include "budget/BudgetPlan.h"

#include <QMetaType>
#include <QString>
#include <QUuid>

#include <optional>

namespace vesmor {

// What the budget item dialog opens for: a new budget line (optionally with its category and
// amount filled in), or an existing line with the amount it has in the shown month.
struct BudgetItemSheetMode {
    bool isEdit = false;
    std::optional<QString> category; // add
    std::optional<qint64> cents; // add: the proposed amount; edit: the current amount
    BudgetItem item; // edit

    static BudgetItemSheetMode add(
        std::optional<QString> category = std::nullopt, std::optional<qint64> cents = std::nullopt)
    {
        return BudgetItemSheetMode {false, std::move(category), cents, {}};
    }
    static BudgetItemSheetMode edit(const BudgetItem& item, std::optional<qint64> current)
    {
        return BudgetItemSheetMode {true, std::nullopt, current, item};
    }

    // "add-" and the category (or nothing), "edit-" and the item's id.
    QString id() const
    {
        return isEdit ? QStringLiteral("edit-") + QString::number(item.id)
                      : QStringLiteral("add-") + category.value_or(QString());
    }
    bool operator==(const BudgetItemSheetMode& other) const { return id() == other.id(); }
};

// What the income source dialog opens for.
struct BudgetIncomeSheetMode {
    std::optional<BudgetIncomeSource> source; // nothing: a new source

    static BudgetIncomeSheetMode add() { return {}; }
    static BudgetIncomeSheetMode edit(const BudgetIncomeSource& source) { return {source}; }

    // "add", or "edit-" and the source's id.
    QString id() const
    {
        return source ? QStringLiteral("edit-") + QString::number(source->id) : QStringLiteral("add");
    }
    bool operator==(const BudgetIncomeSheetMode& other) const { return id() == other.id(); }
};

// What the spending drill-down shows: a section, a category or both; a new id for every request
// opens the dialog anew.
struct BudgetDrillTarget {
    QUuid id = QUuid::createUuid();
    std::optional<QString> section;
    std::optional<QString> category;

    bool operator==(const BudgetDrillTarget& other) const { return id == other.id; }
};

} // namespace vesmor

Q_DECLARE_METATYPE(vesmor::BudgetItemSheetMode)
Q_DECLARE_METATYPE(vesmor::BudgetIncomeSheetMode)
Q_DECLARE_METATYPE(vesmor::BudgetDrillTarget)
