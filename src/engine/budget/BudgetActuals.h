#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;
struct BudgetMonth;

// Category → summed cents (outflows negative) of the days from `from` (inclusive) to `to`
// (exclusive): unsplit transactions by their category, split ones by their lines; transfers,
// uncategorised amounts, accounts hidden from reports and accounts outside the banking and
// investing kinds are left out, and so is every transaction whose payee contains one of the
// `excludingPayees` texts (without regard to ASCII case). A failing query sets the error message
// and gives the empty map.
QHash<QString, qint64> budgetActuals(
    AppStore& store, const QString& from, const QString& to, const QStringList& excludingPayees);

// The same sums month by month, for the months from `first` to `last` (both included): month
// index → category → cents. Adding up the months of a span gives budgetActuals of the span, so
// one query serves every period that ends in `last`.
QHash<qint64, QHash<QString, qint64>> budgetMonthlyActuals(
    AppStore& store, const BudgetMonth& first, const BudgetMonth& last, const QStringList& excludingPayees);

// The same, but on a big book the months not read before, when the last of them is `besideSpan`
// months or more after the first, are read beside the window: nothing until they are in, which
// besideReadings() tells.
std::optional<QHash<qint64, QHash<QString, qint64>>> budgetMonthlyActualsAtHand(AppStore& store,
    const BudgetMonth& first, const BudgetMonth& last, const QStringList& excludingPayees, qint64 besideSpan);

// The summed amounts of the days from `from` to `to` (exclusive) whose payee contains `match`,
// whole transactions whatever their categories, transfers left out. 0 for an empty match and on
// any failure.
qint64 budgetPayeeTotal(AppStore& store, const QString& match, const QString& from, const QString& to);

// budgetPayeeTotal month by month, for the months from `first` to `last` (both included): month
// index → cents; months with no match are left out. Empty for an empty match and on any failure.
QHash<qint64, qint64> budgetMonthlyPayeeTotals(
    AppStore& store, const QString& match, const BudgetMonth& first, const BudgetMonth& last);

// The amount of the newest deposit (by day, then row) whose payee contains `match`; nothing for
// an empty match, when none matches and on any failure.
std::optional<qint64> budgetLatestPayeeDeposit(AppStore& store, const QString& match);

// The candidate that equals the category or is its nearest ":" ancestor: the longest match, the
// first of equally long ones. Food:Groceries:Organic goes to Food:Groceries before Food;
// Foodstuff matches neither.
std::optional<QString> budgetBestMatch(const QString& category, const QStringList& candidates);

} // namespace vesmor
