#pragma once

#include "reports/ReportConfig.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// One account of the accounts summary.
struct AcctSumRow {
    qint64 id = 0;
    QString name;
    qint64 cents = 0; // on the as-of day
    std::optional<qint64> startCents; // the day before the range starts; nothing without a start

    bool operator==(const AcctSumRow&) const = default;
};

// The accounts of one kind. The totals throw ReportOverflow when they do not fit; the builder
// has taken them once, so the totals of a built summary never throw.
struct AcctSumKind {
    QString id; // the kind's stored name
    QString title;
    QList<AcctSumRow> rows;

    qint64 total() const;
    // Nothing as soon as one row has no start balance.
    std::optional<qint64> startTotal() const;

    bool operator==(const AcctSumKind&) const = default;
};

// The kinds of one account group that have accounts.
struct AcctSumGroup {
    QString id;
    QString name; // "Banking", "Investing", "Property & Debt"
    QList<AcctSumKind> kinds;

    qint64 total() const;
    std::optional<qint64> startTotal() const;

    bool operator==(const AcctSumGroup&) const = default;
};

struct AccountsSummary {
    QList<AcctSumGroup> groups;
    QString asOf; // "yyyy-MM-dd"

    // Whether any row has a start balance.
    bool hasStart() const;
    qint64 netWorth() const;
    std::optional<qint64> netWorthStart() const;
};

// One month of the net worth report: the chosen accounts' balances at its end.
struct NetWorthPoint {
    QString key; // "yyyy-MM"
    QString label; // "Mar 2024"
    qint64 assets = 0; // balances of zero or more
    qint64 debts = 0; // negative balances, kept negative

    qint64 netWorth() const { return assets + debts; }

    bool operator==(const NetWorthPoint&) const = default;
};

// The chosen accounts, grouped by account group and kind, with their balances at the end of the
// range (today when it has no end) and, when it has a start, on the day before it.
AccountsSummary buildAccountsSummary(AppStore& store, const ReportConfig& config);

// One point per month of the range (from the first month with any transaction or valuation
// when it has no start), at most 1,200; the last point holds the balances on the range's last
// day itself.
QList<NetWorthPoint> netWorthSeries(AppStore& store, const ReportConfig& config);

// The previous calendar day; the text itself when it is no day.
QString dayBefore(const QString& day);

// "Mar 2024" for the month key "2024-03"; any other key is its own label.
QString periodLabel(const QString& key);

} // namespace vesmor
