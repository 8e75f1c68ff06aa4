#pragma once

#include "core/AccountKind.h"
#include "reports/ReportConfig.h"
#include "reports/ReportLines.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;
class Database;

// An account as the report filters list it.
struct ReportAccount {
    qint64 id = 0;
    QString name;
    AccountKind kind = AccountKind::cash; // a kind the program does not know reads as cash
    bool hidden = false; // hidden from reports

    bool operator==(const ReportAccount&) const = default;
};

// A category as the report filters list it.
struct ReportCategory {
    QString name; // the full ":" path
    bool isTax = false;
    QString taxForm;

    bool operator==(const ReportCategory&) const = default;
};

// The columns a caller reads from report lines; the others stay empty, which saves reading
// them from a big book. Filters get the columns they test whatever is asked for.
enum ReportColumn : unsigned {
    dateColumn = 1,
    payeeColumn = 2,
    categoryColumn = 4,
    tagColumn = 8,
    memoColumn = 16,
    allColumns = 31,
};

// Every account by name without regard to case. The list queries below give nothing without a
// file and say nothing when they fail: a filter list that cannot be read is empty.
QList<ReportAccount> reportAccounts(AppStore& store);
// Every account's id, kind and hidden flag, one text each: what sums kept over the report accounts
// depend on besides their transactions (the rows of an account count once it exists).
QStringList reportAccountsKey(AppStore& store);
// The same of accounts already read (reportAccounts).
QStringList reportAccountsKey(const QList<ReportAccount>& accounts);
// The account ids a configuration covers: exactly its account list when it has one, else every
// account not hidden from reports (all of them with includeHidden).
QSet<qint64> reportAccountIDs(AppStore& store, const ReportConfig& config);
QSet<qint64> reportAccountIDs(const ReportConfig& config, const QList<ReportAccount>& accounts);
// Every category by name without regard to case.
QList<ReportCategory> reportCategories(AppStore& store);
// Every tag used by a transaction or split line, trimmed, by name without regard to case.
QStringList reportTags(AppStore& store);
// Every payee of a transaction, by name without regard to case.
QStringList reportPayees(AppStore& store);
// Each account's balance at the end of `day`: the sum of its transactions up to that day, or for
// an investment account its latest valuation up to that day. Accounts without either are left out.
QHash<qint64, qint64> balancesAsOf(AppStore& store, const QString& day);
// The balances on several days, from one pass over the transactions.
QList<QHash<qint64, qint64>> balancesAsOf(AppStore& store, const QStringList& days);
// The balances on `day` given the sums of every account's transactions up to that day: the sums
// of the accounts that are not valued, the latest valuation of those that are.
QHash<qint64, qint64> balancesFromSums(
    AppStore& store, const QHash<qint64, qint64>& sums, const QString& day);

// The money lines a configuration covers: its date range, its accounts, payees, categories (a
// category covers its subcategories) and tags. A split transaction gives its split lines, never
// itself; transfers and opening balances (OpeningBalance) give nothing. Unsplit transactions come first; no other order is promised.
// A failing query sets the store's error message and gives the lines read so far.
ReportLineList reportLines(AppStore& store, const ReportConfig& config, unsigned columns = allColumns);

// The same lines handed to `sink` one by one as they are read, their texts kept in `texts`:
// what a report that only sums its lines reads a big book with, holding no list of them.
void scanReportLines(
    AppStore& store, const ReportConfig& config, unsigned columns, ReportTexts& texts, const LineSink& sink);
// The same lines, with `firstDay` those of the days from it on only, the days compared as texts
// (so a month's key, "2024-05", starts at the month's first line whatever its day reads): what a
// reader that kept the sums of the days before reads after a change. False when a query failed
// (the message set): the lines handed over are then not all.
bool scanReportLinesFrom(AppStore& store, const ReportConfig& config, unsigned columns, ReportTexts& texts,
    const std::optional<QString>& firstDay, const LineSink& sink);
// scanReportLinesFrom on a connection of the caller's, of `accounts` (reportAccounts) and the days
// of `range` (the configuration's bounds), the store touched not at all: what a reading beside the
// window reads with. Throws Database::Error.
void scanReportLinesOn(Database& db, const ReportConfig& config, const QList<ReportAccount>& accounts,
    const DayBounds& range, unsigned columns, ReportTexts& texts, const std::optional<QString>& firstDay,
    const LineSink& sink);

} // namespace vesmor
