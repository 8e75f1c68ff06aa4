#pragma once

#include "core/Models.h"

#include <QList>
#include <QString>

namespace vesmor {

struct HomeStats;

// The cent figures the five ratios are worked out from.
struct RatioFigures {
    qint64 income12 = 0;
    qint64 incomeYTD = 0;
    qint64 spendingYTD = 0;
    qint64 debtPayments12 = 0;
    qint64 debts = 0; // what every account below zero owes, as a positive amount
    qint64 assets = 0; // every balance above zero
    qint64 savings = 0; // bank-kind balances above zero

    bool operator==(const RatioFigures&) const = default;
};

// Every account counts, hidden ones and every kind included.
RatioFigures ratioFigures(const HomeStats& stats, const QList<Account>& accounts);

// One row of the ratios card with what its info button explains.
struct RatioRow {
    QString name;
    QString value; // "15.0%", "1.3" or "–" when the divisor is below one cent
    bool negative = false; // drawn in the negative colour
    QString text; // how it is worked out
    QString meaning;
    QString lookFor;

    bool operator==(const RatioRow&) const = default;
};

// Debt Service to Income, Debt to Income, Savings to Income, Savings Rate, Debt to Assets.
QList<RatioRow> ratioRows(const RatioFigures& figures);

} // namespace vesmor
