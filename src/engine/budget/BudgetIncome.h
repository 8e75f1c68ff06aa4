#pragma once

#include "budget/BudgetFigures.h"
#include "budget/BudgetResult.h"
#include "budget/BudgetSheetModes.h"

#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

namespace IncomeFreqs {
// "Weekly", "Every 2 Weeks", "Every month", "Every quarter", "Every year", "One time".
QString title(IncomeFreq freq);
// What the expected amount is per: "a month (avg.)", "a month", "a quarter", "a year", "one time".
QString perWord(IncomeFreq freq);
// What the received amount covers: "this month", "this quarter", "this year".
QString periodWord(IncomeFreq freq);
} // namespace IncomeFreqs

// How the income card shows one planned source of the month.
struct BudgetIncomeLine {
    bool hasSource = false; // a category or a payee text says what was received
    qint64 differenceCents = 0; // received − expected
    QString subtitle; // frequency, monthly share of periodic income, category or payee
    QString note; // "so far", "still to come" or ""
    bool waiting = false; // less than expected, with the period still running
    std::optional<BudgetTone> differenceTone; // nothing: the primary colour (or secondary while waiting)
};
BudgetIncomeLine budgetIncomeLine(const BudgetIncomeRow& row);

// What the income dialog holds.
struct IncomeSourceFields {
    QString name;
    QString category; // "" for none
    QString payee;
    IncomeFreq freq = IncomeFreq::monthly;
    QString amount;
};

// The help line under the amount, with the value of a calculation and the averaging of weekly
// and every-two-weeks income.
QString incomeCalcHint(const QString& amount, IncomeFreq freq);

// The amount the fields stand for, or the sentence that says why they cannot be saved. A blank
// amount with a payee text takes the newest matching deposit.
struct IncomeSourceCheck {
    std::optional<qint64> cents;
    QString problem;
};
IncomeSourceCheck checkIncomeSource(AppStore& store, const IncomeSourceFields& fields);

// Writes a new source from `month` on, or changes one: in place when it starts in `month` or
// later, else by ending it at `month` and continuing it as a new row to its old end, in one
// transaction. False (with the store's error message set) when nothing was written.
bool saveIncomeSource(AppStore& store, const BudgetIncomeSheetMode& mode, const BudgetMonth& month,
    const IncomeSourceFields& fields, qint64 cents);

} // namespace vesmor
