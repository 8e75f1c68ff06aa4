#include "reports/ReportItemReader.h"

#include "core/OpeningBalance.h"
#include "database/Database.h"
#include "database/RangedFold.h"

#include <algorithm>

namespace vesmor {

namespace {

// Adds a row read as KeptRow or Database::Row: id, the seven texts in the order of
// ReportItems::Text, then cents.
template<class Row> void addItem(ReportItems& items, const Row& row, bool isSplit)
{
    ReportItems::Utf8Texts texts;
    for (int text = 0; text < ReportItems::textCount; ++text)
        texts[size_t(text)] = row.text(1 + text);
    items.append(row.int64(0), texts, row.int64(1 + ReportItems::textCount), isSplit);
}

// Database::Row read by the names KeptRow has, so that one reading takes both.
struct StatementRow {
    const Database::Row& row;
    qint64 int64(int column) const { return row.int64(column); }
    QByteArrayView text(int column) const { return row.bytes(column); }
};

const QString unsplitColumns
    = QStringLiteral("t.id, t.date, t.check_no, t.payee, t.category, t.tag, a.name, t.memo, t.amount_cents");
const QString splitColumns
    = QStringLiteral("t.id, t.date, t.check_no, t.payee, s.category, s.tag, a.name, "
                     "CASE WHEN s.memo <> '' THEN s.memo ELSE t.memo END, s.amount_cents");

// How many items all dates can give at most: the rowids both tables span, found at their ends.
// Memory reserved and never written costs no page, so a span wider than the rows costs little;
// ids far apart are not followed past a few million.
qsizetype rowsAtMost(Database& db)
{
    constexpr qint64 limit = qint64(1) << 23;
    const auto span = [&db](const char* table) {
        return db
            .query<qint64>(
                QStringLiteral("SELECT (SELECT max(rowid) FROM %1) - (SELECT min(rowid) FROM %1) + 1")
                    .arg(QLatin1String(table)),
                {}, [](const Database::Row& row) { return row.isNull(0) ? 0 : row.int64(0); })
            .value(0);
    };
    return qsizetype(
        std::clamp<qint64>(span("transactions"), 0, limit) + std::clamp<qint64>(span("splits"), 0, limit));
}

// The rows of no split that count as income or spending: not a transfer, not an opening balance.
QString unsplitWhere()
{
    return QStringLiteral("WHERE t.split_count = 0 AND t.transfer_account = '' AND NOT ")
        + OpeningBalance::sqlCondition() + QStringLiteral(" AND ");
}

// Over all dates SQLite scans both tables in rowid order; the same scans cut into rowid ranges
// (each kept to that order by CROSS JOIN) are read on reader threads and handed back in order.
void readWholeTables(Database& db, const QString& filter, const QList<DbValue>& args, ReportItems& items)
{
    const QString unsplit = QStringLiteral("SELECT COUNT(vesmor_fold(") + unsplitColumns
        + QStringLiteral("))\nFROM transactions t NOT INDEXED CROSS JOIN accounts a ON a.id = t.account_id\n")
        + unsplitWhere() + filter + QStringLiteral(" AND t.id BETWEEN ? AND ?");
    const QString split = QStringLiteral("SELECT COUNT(vesmor_fold(") + splitColumns
        + QStringLiteral("))\nFROM splits s CROSS JOIN transactions t ON t.id = s.txn_id\n"
                         "JOIN accounts a ON a.id = t.account_id\n"
                         "WHERE s.transfer_account = '' AND ")
        + filter + QStringLiteral(" AND s.id BETWEEN ? AND ?");
    const int arity = 2 + ReportItems::textCount;
    items.reserve(rowsAtMost(db));
    foldRowsInRanges(
        db, "transactions", unsplit, args, arity, [&items](const auto& row) { addItem(items, row, false); });
    foldRowsInRanges(
        db, "splits", split, args, arity, [&items](const auto& row) { addItem(items, row, true); });
}

void readOnePass(Database& db, const QString& filter, const QList<DbValue>& args, ReportItems& items)
{
    const QString sql = QStringLiteral("SELECT ") + unsplitColumns
        + QStringLiteral(", 0\nFROM transactions t JOIN accounts a ON a.id = t.account_id\n") + unsplitWhere()
        + filter + QStringLiteral("\nUNION ALL\nSELECT ") + splitColumns
        + QStringLiteral(
            ", 1\nFROM splits s JOIN transactions t ON t.id = s.txn_id JOIN accounts a ON a.id = "
            "t.account_id\n"
            "WHERE s.transfer_account = '' AND ")
        + filter;
    Database::Statement statement = db.prepare(sql);
    statement.bind(args + args);
    const Database::Row row = statement.row();
    const StatementRow columns {row};
    while (statement.step())
        addItem(items, columns, row.int64(2 + ReportItems::textCount) == 1);
}

} // namespace

QString reportItemsFilter(std::optional<qint64> accountID, const std::optional<QStringList>& kinds,
    const std::optional<QString>& from, const std::optional<QString>& to, QList<DbValue>& args)
{
    QString filter = QStringLiteral("1=1");
    if (accountID) {
        filter += QStringLiteral(" AND t.account_id = ?");
        args.append(*accountID);
    } else {
        if (kinds) {
            QStringList marks;
            for (const QString& kind : *kinds) {
                marks.append(QStringLiteral("?"));
                args.append(kind);
            }
            filter += QStringLiteral(" AND a.kind IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        // Accounts hidden from reports stay out of every all-accounts breakdown.
        filter += QStringLiteral(" AND a.hide_reports = 0");
    }
    if (from) {
        filter += QStringLiteral(" AND t.date >= ?");
        args.append(*from);
    }
    if (to) {
        filter += QStringLiteral(" AND t.date <= ?");
        args.append(*to);
    }
    return filter;
}

ReportItems readReportItems(Database& db, std::optional<qint64> accountID,
    const std::optional<QStringList>& kinds, const std::optional<QString>& from,
    const std::optional<QString>& to, const QSet<qint64>* onlyTxnIDs)
{
    QList<DbValue> args;
    QString filter = reportItemsFilter(accountID, kinds, from, to, args);
    ReportItems items;
    if (onlyTxnIDs) {
        QStringList marks;
        for (const qint64 id : *onlyTxnIDs) {
            marks.append(QStringLiteral("?"));
            args.append(id);
        }
        filter += QStringLiteral(" AND t.id IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        readOnePass(db, filter, args, items);
    } else if (!accountID && !from && !to) {
        // No condition narrows the rows by an index: both tables are read whole anyway.
        readWholeTables(db, filter, args, items);
    } else {
        readOnePass(db, filter, args, items);
    }
    return items;
}

} // namespace vesmor
