/*
 * Stores items as numeric records whose texts are numbers into one text pool per column, and puts
 * whole items together again on request. Both append forms intern the texts and push one record.
 * Changes go through toChange, which gives the list data of its own before anything is written.
 */
#include "reports/ReportItems.h"

#include <algorithm>

namespace vesmor {

ReportItems::ReportItems(const QList<ReportItem>& items)
{
    reserve(items.size());
    for (const ReportItem& item : items)
        append(item);
}

ReportItem ReportItems::at(qsizetype i) const
{
    return ReportItem {int(i), txnID(i), text(i, Text::date), text(i, Text::check), text(i, Text::payee),
        text(i, Text::category), text(i, Text::tag), amountCents(i), text(i, Text::account),
        text(i, Text::memo), isSplit(i)};
}

const QString& ReportItems::distinctText(Text column, int index) const
{
    // A list without data answers with the empty text, in step with distinctTexts, which counts
    // one text for it.
    static const QString none;
    return data_ ? data_->pools[size_t(column)].text(index) : none;
}

ReportItems::Data& ReportItems::toChange()
{
    if (!data_)
        data_ = std::make_shared<Data>();
    else if (data_.use_count() > 1)
        data_ = std::make_shared<Data>(*data_);
    return *data_;
}

void ReportItems::reserve(qsizetype count)
{
    toChange().records.reserve(size_t(count));
}

void ReportItems::append(qint64 txnID, const Utf8Texts& texts, qint64 cents, bool isSplit)
{
    Data& data = toChange();
    Record item {txnID, cents, {}, isSplit};
    for (size_t column = 0; column < texts.size(); ++column)
        item.texts[column] = data.pools[column].intern(texts[column]);
    data.records.push_back(item);
}

void ReportItems::append(const ReportItem& item)
{
    Data& data = toChange();
    const std::array<const QString*, textCount> texts {
        &item.date, &item.check, &item.payee, &item.category, &item.tag, &item.account, &item.memo};
    Record made {item.txnID, item.amountCents, {}, item.isSplit};
    for (size_t column = 0; column < texts.size(); ++column)
        made.texts[column] = data.pools[column].intern(*texts[column]);
    data.records.push_back(made);
}

void ReportItems::replaceTransactions(const QSet<qint64>& txnIDs, const ReportItems& fresh)
{
    // Leaving here spares shared data a needless copy.
    if (txnIDs.isEmpty() && fresh.isEmpty())
        return;
    // Only records go. The pools keep their texts, so the numbers in the remaining records stay
    // right, and distinctTexts may count texts that no item has any more.
    std::erase_if(toChange().records, [&txnIDs](const Record& item) { return txnIDs.contains(item.txnID); });
    for (const ReportItem& item : fresh)
        append(item);
}

bool operator==(const ReportItems& a, const ReportItems& b)
{
    // Text numbers depend on the order in which a list met its texts, so whole items are compared.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace vesmor
