#pragma once

#include "graphs/GraphKind.h"
#include "graphs/GraphRange.h"
#include "reports/ReportFilters.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;

// What a cash-flow graph page asks for: the expenses, income, or income and expenses graph over
// a range of the accounts of a scope.
struct CashflowRequest {
    GraphKind kind = GraphKind::expenses;
    GraphRange range = GraphRange::oneYear;
    ScopeChoice scope = ScopeChoice::banking;

    bool operator==(const CashflowRequest&) const = default;
};

// One bar: a series' sum in one month, never 0. Money going out is positive in the expense
// series and money coming in positive in the income series, so refunds make a bar smaller.
struct CashflowBar {
    QDate month; // its first day
    QString series; // a top-level category, "Uncategorized", the folded rest, "Income" or "Expenses"
    qint64 cents = 0;
    bool folded = false; // the rest of the smaller series, whatever its name reads

    bool operator==(const CashflowBar&) const = default;
};

// One series' sum over the whole period.
struct CashflowRow {
    QString name;
    qint64 cents = 0;
    bool folded = false;

    bool operator==(const CashflowRow&) const = default;
};

struct CashflowData {
    QList<CashflowBar> bars; // by month, then in the order of seriesNames
    QList<QDate> months; // ascending: every month in which an item counted
    QList<CashflowRow> breakdown; // largest first, the folded rest last; rows of 0 stay
    QStringList seriesNames; // the order of colours, legend and dots; the folded rest last
    qint64 incomeTotal = 0;
    qint64 expenseTotal = 0; // money out, as a positive sum
    int monthCount = 1; // what the per-month averages divide by

    bool operator==(const CashflowData&) const = default;

    // The sum of the bars of one series. Throws ReportOverflow when it is past what amounts hold.
    qint64 total(const QString& series) const;
    // The bars of one month, largest first; equal amounts keep their order.
    QList<CashflowBar> monthBars(const QDate& month) const;
    // The breakdown rows summed; nothing when that is past what amounts hold.
    std::optional<qint64> breakdownTotal() const;
};

namespace Cashflow {

// The largest series the expenses and income graphs keep apart; the rest is folded.
constexpr int leadingSeries = 8;

// The page's data identity: kind, range, scope and revision joined by "|".
QString reloadKey(const CashflowRequest& request, int revision);

// Sums the items of the request's range (ending today) by month and series. Transfers and
// opening balances never count; split transactions count by their lines. Ties of equal sums are
// ordered by name. A failed read or sums beyond 64 bits leave the store's error message and an
// empty graph.
CashflowData build(AppStore& store, const CashflowRequest& request);
// As build, but nothing while a big book's months are read beside the window; besideReadings()
// tells when they are in.
std::optional<CashflowData> buildAtHand(AppStore& store, const CashflowRequest& request);

// The series a category path counts under: its first non-empty level, else "Uncategorized".
QString seriesOf(const QString& category);

// What the averages divide by: the whole months from the range's start to today (at least 1);
// for "All" the months from the first one with data through today's, both counted.
int monthCount(GraphRange range, const QDate& today, const QList<QDate>& months);

// The data month for a moment on the time axis: its own month when that has data, else the
// nearest one measured from the moment; of two equally near, the earlier.
std::optional<QDate> nearestMonth(const QList<QDate>& months, const QDateTime& moment);

// An amount per month: truncated toward zero, never divided by less than 1.
qint64 perMonth(qint64 cents, int monthCount);

// A row's share of the breakdown total: "33%", or "—" when the total is 0.
QString shareText(qint64 cents, qint64 total);

} // namespace Cashflow

} // namespace vesmor
