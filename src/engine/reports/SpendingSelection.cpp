/*
 * Holds a selection of list lines as text keys and finds the lines again by walking the list. Each
 * key starts with its transaction's number, so a walk compares numbers first and builds full keys
 * just for the lines of those transactions. Clicks and the select methods change the keys,
 * keepListed() prunes them against a list, and selectedItems() and targets() turn them back into
 * items. The functions at the end supply the transaction numbers and the wording for commands on
 * such items.
 */
#include "reports/SpendingSelection.h"

namespace vesmor {

namespace {

const QChar keyGap(0x1f);

// The transaction a key names: its leading digits.
qint64 txnOfKey(const QString& key)
{
    // The key of an unsplit transaction has no gap and is digits throughout, so "42" and a split's
    // key starting with "42" and a gap both give 42.
    const qsizetype gap = key.indexOf(keyGap);
    return QStringView(key).left(gap < 0 ? key.size() : gap).toLongLong();
}

QSet<qint64> txnsOfKeys(const QSet<QString>& keys)
{
    QSet<qint64> txns;
    for (const QString& key : keys)
        txns.insert(txnOfKey(key));
    return txns;
}

// Calls `visit` with each listed line of the transactions `txns`, in list order, with its
// position: a list of a million lines then makes the keys of the few selected ones only.
template<class Visit> void forLinesOf(const ListedItems& listed, const QSet<qint64>& txns, Visit&& visit)
{
    if (txns.isEmpty())
        return;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        // The number is tested before at() fetches the item; a visitor ends the walk by returning
        // false.
        if (txns.contains(listed.txnID(i)) && !visit(listed.at(i), i))
            return;
    }
}

qsizetype positionOf(const ListedItems& listed, const QString& key)
{
    // Stays -1 when the key is not listed; of lines sharing a key, the first one counts.
    qsizetype found = -1;
    forLinesOf(listed, {txnOfKey(key)}, [&](const ReportItem& item, qsizetype i) {
        if (SpendingSelection::keyOf(item) != key)
            return true;
        found = i;
        return false;
    });
    return found;
}

} // namespace

QString SpendingSelection::keyOf(const ReportItem& item)
{
    // An unsplit line keeps its key when its category or amount is edited, while a split line's
    // key changes with each field in it. The gaps keep category "ab" with tag "c" apart from
    // category "a" with tag "bc".
    const QString txn = QString::number(item.txnID);
    if (!item.isSplit)
        return txn;
    // Two identical lines of one transaction share a key; both stand for the same transaction.
    return txn + keyGap + item.category + keyGap + item.tag + keyGap + QString::number(item.amountCents)
        + keyGap + item.memo;
}

void SpendingSelection::click(const ListedItems& listed, const ReportItem& item, bool shift, bool command)
{
    const QString key = keyOf(item);
    if (shift) {
        std::optional<QString> start = anchor_;
        // With several lines selected, the set's own order decides which one is taken, not the
        // list's.
        if (!start && !keys_.isEmpty())
            start = *keys_.cbegin();
        const qsizetype from = start ? positionOf(listed, *start) : -1;
        const qsizetype to = positionOf(listed, key);
        // If either end is not listed there is no range, and the click goes on as a Command or
        // plain click.
        if (from >= 0 && to >= 0) {
            keys_.clear();
            for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
                keys_.insert(keyOf(listed.at(i)));
            // The anchor is left where it was, so a range can be redrawn: with the anchor at 3,
            // Shift on 7 selects 3 to 7, and Shift on 5 then selects 3 to 5.
            return;
        }
    }
    if (command) {
        if (!keys_.remove(key))
            keys_.insert(key);
    } else {
        keys_ = {key};
    }
    // The clicked line becomes the anchor even when Command has just deselected it.
    anchor_ = key;
}

void SpendingSelection::selectOnly(const ReportItem& item)
{
    keys_ = {keyOf(item)};
    anchor_ = keyOf(item);
}

void SpendingSelection::selectExactly(const QList<ReportItem>& items)
{
    keys_.clear();
    for (const ReportItem& item : items)
        keys_.insert(keyOf(item));
}

void SpendingSelection::clear()
{
    keys_.clear();
    anchor_.reset();
}

void SpendingSelection::keepListed(const ListedItems& listed)
{
    // Nothing chosen is the usual case: no need to make a key for each of a million lines.
    if (keys_.isEmpty())
        return;
    QSet<QString> still;
    forLinesOf(listed, txnsOfKeys(keys_), [&](const ReportItem& item, qsizetype) {
        const QString key = keyOf(item);
        if (keys_.contains(key))
            still.insert(key);
        return true;
    });
    // The anchor is not pruned; if its line is gone, positionOf() gives -1 and the next Shift
    // click selects no range.
    keys_ = still;
}

QList<ReportItem> SpendingSelection::selectedItems(const ListedItems& listed) const
{
    QList<ReportItem> chosen;
    forLinesOf(listed, txnsOfKeys(keys_), [&](const ReportItem& item, qsizetype) {
        // The walk also brings the unselected splits of a selected transaction, so the full key
        // has to be tested here.
        if (contains(item))
            chosen.append(item);
        return true;
    });
    return chosen;
}

QList<ReportItem> SpendingSelection::targets(const ListedItems& listed, const ReportItem& clicked) const
{
    if (contains(clicked))
        return selectedItems(listed);
    return {clicked};
}

} // namespace vesmor

namespace vesmor::SpendingRowTexts {

QList<qint64> txnIDs(const QList<ReportItem>& items)
{
    QList<qint64> ids;
    for (const ReportItem& item : items) {
        if (!ids.contains(item.txnID))
            ids.append(item.txnID);
    }
    return ids;
}

QString deleteCommand(qsizetype count)
{
    // A count of 0 takes the singular too, here and in the texts below.
    if (count < 2)
        return QStringLiteral("Delete Transaction");
    return QStringLiteral("Delete ") + QString::number(count) + QStringLiteral(" Transactions");
}

QString statusMenu(qsizetype count)
{
    return count < 2 ? QStringLiteral("Set Status of Selected Transaction to")
                     : QStringLiteral("Set Status of Selected Transactions to");
}

QString confirmTitle(qsizetype count)
{
    if (count < 2)
        return QStringLiteral("Delete this transaction?");
    return QStringLiteral("Delete ") + QString::number(count) + QStringLiteral(" transactions?");
}

QString confirmMessage(qsizetype count)
{
    return count < 2
        ? QStringLiteral("The whole transaction is deleted, including all of its splits.")
        : QStringLiteral(
            "These transactions are deleted, including all of their splits. This cannot be undone.");
}

} // namespace vesmor::SpendingRowTexts
