/*
 * Computes register rows for the coming occurrences of an account's schedules, afresh on each
 * call. Each series' rule is walked from its start up to a horizon, the occurrences already done
 * are passed over, and the rest become transactions with derived negative ids.
 */
#include "schedule/ScheduledOccurrences.h"

#include "core/Blanks.h"
#include "core/DateUtil.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

constexpr qint64 kIndexSpan = qint64(1) << 20;
constexpr qint64 kScheduleIDLimit = qint64(1) << 43;
// A register never shows more occurrences of one series than this.
constexpr qint64 kOccurrencesPerSeries = 40;

// The flag is needed beside the name, since a transfer may have an empty account name.
struct TransferText {
    bool isTransfer = false;
    QString account;
};

// "[Savings]", blanks around allowed, is a transfer to Savings; "[]" one to an account without a
// name.
TransferText transferOf(const QString& category)
{
    const QString trimmed = Blanks::trimmed(category);
    if (trimmed.size() >= 2 && trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return {true, trimmed.mid(1, trimmed.size() - 2)};
    return {};
}

Txn occurrenceRow(
    const ScheduledItem& item, qint64 rowID, const QString& accountName, const QDate& day, int splitCount)
{
    const TransferText transfer = transferOf(item.category);
    Txn txn;
    txn.id = rowID;
    txn.accountID = item.accountID;
    txn.accountName = accountName;
    txn.date = DateUtil::iso(day);
    txn.checkNo = item.checkNo;
    txn.payee = item.payee;
    txn.memo = item.memo;
    // "[Savings]" leaves the category empty and puts Savings in transferAccount.
    txn.category = transfer.isTransfer ? QString() : item.category;
    txn.tag = item.tag;
    txn.transferAccount = transfer.account;
    txn.amountCents = item.amountCents;
    txn.cleared = QStringLiteral("S");
    txn.splitCount = splitCount;
    return txn;
}

} // namespace

std::optional<qint64> scheduledRowID(qint64 scheduleID, qint64 index)
{
    if (scheduleID < 1 || scheduleID >= kScheduleIDLimit || index < 0 || index >= kIndexSpan)
        return std::nullopt;
    // Each series owns a block of 2^20 ids: series 3 runs from -3145729 to -4194304, and series 4
    // starts at -4194305. The added 1 keeps neighbouring blocks from touching.
    return -(scheduleID * kIndexSpan + index + 1);
}

QList<GhostRow> ghostTransactions(const AppStore& store, qint64 accountID, int days)
{
    if (!store.db())
        return {};
    const QDate today = DateUtil::today();
    QDate horizon = today.addDays(days);
    // A day count that leaves QDate's range falls back to today, so due and overdue occurrences
    // still appear.
    if (!horizon.isValid())
        horizon = today;
    const QString accountName = store.account(accountID).value_or(Account {}).name;

    QList<GhostRow> rows;
    for (const ScheduledItem& item : schedules(store, accountID)) {
        // Past every occurrence a walk can give: the series is finished.
        if (item.doneCount >= kIndexSpan)
            continue;
        // The limit counts from the start of the series, so the done ones are added: with 10 done
        // it is 50, and indexes 10 to 49 can be shown.
        const QList<QDate> dates = item.rule.occurrences(item.doneCount + kOccurrencesPerSeries, horizon);
        const int splitCount = int(decodeSplits(item.splitsJSON).size());
        for (qint64 index = item.doneCount; index < dates.size(); ++index) {
            const std::optional<qint64> rowID = scheduledRowID(item.id, index);
            // A series id out of range, or an index past the span, fails for the later dates too.
            if (!rowID)
                break;
            const QDate& day = dates.at(index);
            rows.append({occurrenceRow(item, *rowID, accountName, day, splitCount), {item.id, index, day}});
        }
    }
    return rows;
}

} // namespace vesmor
