/*
 * Works out the ratios card in two steps: ratioFigures boils the statistics and balances down to
 * cent totals, and ratioRows turns those totals into display rows. Sums go through saturated(), so
 * an overflow stops at a limit. A ratio without a usable divisor travels as an empty optional from
 * ratio() to formatted(), which writes it as a dash.
 */
#include "home/HomeRatios.h"

#include "home/HomeAccounts.h"
#include "home/HomeStats.h"

#include <limits>
#include <optional>

namespace vesmor {

namespace {

// Totals too large for 64 bits stay at the largest value of their sign instead of wrapping round
// to the other one: a ratio made of them is then rough, never of the wrong sign.
qint64 saturated(qint64 a, qint64 b, bool subtract)
{
    qint64 result = 0;
    const bool over = subtract ? __builtin_sub_overflow(a, b, &result) : __builtin_add_overflow(a, b, &result);
    if (!over)
        return result;
    // The sign of b alone tells which way the result left the range: adding a positive or
    // subtracting a negative can only overflow upwards. The largest value plus 1 stays the
    // largest, and the smallest minus 1 stays the smallest.
    return (subtract ? b < 0 : b > 0) ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 sumOfTotals(const QList<CatNode>& nodes)
{
    // An empty list gives 0. Clamping happens at each step, so once a limit is hit the order of
    // the nodes matters: a later negative total is taken off the limit, not off the true sum.
    qint64 sum = 0;
    for (const CatNode& node : nodes)
        sum = saturated(sum, node.total, false);
    return sum;
}

// Numbers are written the same in every locale: "." before the decimals.
QString formatted(std::optional<double> value, bool percent)
{
    if (!value)
        return QStringLiteral("\u2013");
    return percent ? QString::asprintf("%.1f%%", *value) : QString::asprintf("%.1f", *value);
}

std::optional<double> ratio(qint64 numerator, qint64 divisor, double scale = 1.0)
{
    // A zero divisor has no quotient and a negative one would flip the sign, so both give nothing.
    // The division is done in double: 150000 over 1000000 with scale 100 gives 15, where
    // whole-number division would give 0.
    if (divisor < 1)
        return std::nullopt;
    return double(numerator) / double(divisor) * scale;
}

} // namespace

RatioFigures ratioFigures(const HomeStats& stats, const QList<Account>& accounts)
{
    RatioFigures figures;
    // When stats.tooLarge is set, these lists are empty and the totals come out as 0. The ratios
    // divided by income then show a dash, while Debt to Assets still works from the balances.
    figures.income12 = sumOfTotals(stats.income12);
    figures.incomeYTD = sumOfTotals(stats.incomeYTD);
    figures.spendingYTD = sumOfTotals(stats.spendingYTD);
    figures.debtPayments12 = stats.debtPayments12;
    for (const Account& account : accounts) {
        // Subtracting the negative balance builds a positive debt: -2500 and then -1000 give 3500.
        // It also avoids negating the balance, which would overflow for the smallest 64-bit value.
        if (account.balanceCents < 0)
            figures.debts = saturated(figures.debts, account.balanceCents, true);
        // The sign of the balance decides, not the kind: an overdrawn checking account is a debt,
        // and a card with a credit balance is an asset. Savings are a subset of assets, so a bank
        // balance enters both totals.
        if (account.balanceCents > 0) {
            figures.assets = saturated(figures.assets, account.balanceCents, false);
            if (HomeKinds::bank().contains(account.kind))
                figures.savings = saturated(figures.savings, account.balanceCents, false);
        }
    }
    return figures;
}

QList<RatioRow> ratioRows(const RatioFigures& f)
{
    // Feeds both the Savings Rate value and its negative flag. Income of 500000 and spending of
    // 600000 leave -100000, shown as "-20.0%" and flagged. With spending but no income the value
    // is a dash, yet the flag is still set.
    const qint64 leftOver = saturated(f.incomeYTD, f.spendingYTD, true);
    // The fields are filled by position, and the last three are all strings, so a swapped pair
    // would still compile. Only the two percentage rows pass a scale of 100; the others are plain
    // multiples.
    return {
        {QStringLiteral("Debt Service to Income"), formatted(ratio(f.debtPayments12, f.income12, 100), true),
            false,
            QStringLiteral(
                "Payments made to credit cards and loans in the last 12 months \u00f7 income in the "
                "last 12 months"),
            QStringLiteral("The share of your income that went to paying down cards and loans."),
            QStringLiteral(
                "Lower is better. Lenders often like to see total debt payments, including housing, "
                "under about 36% of income. If this climbs, less of each paycheck is left for "
                "everything else.")},
        {QStringLiteral("Debt to Income (DTI)"), formatted(ratio(f.debts, f.income12), false), false,
            QStringLiteral("Total debts now \u00f7 income in the last 12 months"),
            QStringLiteral(
                "How many years of income it would take to pay off everything you owe. A value of 1.3 "
                "means your debts are about 1.3 times a year's income."),
            QStringLiteral(
                "Lower is better, and falling over time is a good sign. Under 1 is comfortable. A "
                "mortgage makes this number larger, so judge it against how long the loan has left.")},
        {QStringLiteral("Savings to Income (STI)"), formatted(ratio(f.savings, f.income12), false), false,
            QStringLiteral(
                "Checking, cash, savings and money market balances \u00f7 income in the last 12 months"),
            QStringLiteral(
                "How many years of income you hold in easy-to-reach cash. 0.5 means about six months "
                "of income is in the bank."),
            QStringLiteral(
                "Higher is safer. A common goal is an emergency cushion of 0.25 to 0.5 (three to six "
                "months of income). Well above that, your cash may be earning less than it could.")},
        {QStringLiteral("Savings Rate"), formatted(ratio(leftOver, f.incomeYTD, 100), true), leftOver < 0,
            QStringLiteral("(Income \u2212 spending) \u00f7 income, year to date"),
            QStringLiteral("The part of your income left over after spending so far this year."),
            QStringLiteral(
                "Higher is better. Many people aim for 15\u201320% or more. A negative number, shown in "
                "red, means you have spent more than you earned this year.")},
        {QStringLiteral("Debt to Assets"), formatted(ratio(f.debts, f.assets), false), false,
            QStringLiteral("Total debts now \u00f7 total of all positive balances"),
            QStringLiteral(
                "How much of what you own is matched by debt. 0.1 means your debts equal about a tenth "
                "of your assets."),
            QStringLiteral(
                "Lower is better. Below about 0.5 is generally healthy; above 1.0 means you owe more "
                "than you own. Expect it to fall as loans are paid off.")},
    };
}

} // namespace vesmor
