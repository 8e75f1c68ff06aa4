#include "reports/SpendingSelection.h"

namespace vesmor {

namespace {

qsizetype positionOf(const ListedItems& listed, const QString& key)
{
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (SpendingSelection::keyOf(listed.at(i)) == key)
            return i;
    }
    return -1;
}

} // namespace

QString SpendingSelection::keyOf(const ReportItem& item)
{
    const QString txn = QString::number(item.txnID);
    if (!item.isSplit)
        return txn;
    // Two identical lines of one transaction share a key; both stand for the same transaction.
    const QChar gap(0x1f);
    return txn + gap + item.category + gap + item.tag + gap + QString::number(item.amountCents) + gap
        + item.memo;
}

void SpendingSelection::click(const ListedItems& listed, const ReportItem& item, bool shift, bool command)
{
    const QString key = keyOf(item);
    if (shift) {
        std::optional<QString> start = anchor_;
        if (!start && !keys_.isEmpty())
            start = *keys_.cbegin();
        const qsizetype from = start ? positionOf(listed, *start) : -1;
        const qsizetype to = positionOf(listed, key);
        if (from >= 0 && to >= 0) {
            keys_.clear();
            for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
                keys_.insert(keyOf(listed.at(i)));
            return;
        }
    }
    if (command) {
        if (!keys_.remove(key))
            keys_.insert(key);
    } else {
        keys_ = {key};
    }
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
    for (const ReportItem& item : listed) {
        const QString key = keyOf(item);
        if (keys_.contains(key))
            still.insert(key);
    }
    keys_ = still;
}

QList<ReportItem> SpendingSelection::selectedItems(const ListedItems& listed) const
{
    QList<ReportItem> chosen;
    for (const ReportItem& item : listed) {
        if (contains(item))
            chosen.append(item);
    }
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
