#include "reports/ReportLines.h"

#include <QHashFunctions>
#include <QStringList>

namespace vesmor {

QString ReportLine::displayDate() const
{
    const QStringList pieces = date.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return date;
    return pieces[1] + QLatin1Char('/') + pieces[2] + QLatin1Char('/') + pieces[0].right(2);
}

qint32 ReportTexts::accountSlot(qint64 id, const QString& name)
{
    auto found = accountIndex.constFind(id);
    if (found != accountIndex.constEnd())
        return found.value();
    const auto slot = qint32(accounts.size());
    accounts.append({id, name});
    accountIndex.insert(id, slot);
    return slot;
}

ReportLineList::ReportLineList()
    : storage_(std::make_shared<Storage>())
{
}

ReportLineList::ReportLineList(std::initializer_list<ReportLine> lines)
    : ReportLineList()
{
    for (const ReportLine& line : lines)
        append(line);
}

qsizetype ReportLineList::size() const
{
    return positions_ ? positions_->size() : qsizetype(storage_->lines.size());
}

const PackedLine& ReportLineList::packed(qsizetype i) const
{
    return storage_->lines[size_t(positions_ ? positions_->at(i) : i)];
}

ReportLine ReportLineList::at(qsizetype i) const
{
    const PackedLine& line = packed(i);
    const AccountRef& account = storage_->accounts.at(line.account);
    return ReportLine {line.id, line.txnID, storage_->dates.text(line.date), account.id, account.name,
        storage_->payees.text(line.payee), storage_->categories.text(line.category),
        storage_->tags.text(line.tag), line.cents, storage_->memos.text(line.memo)};
}

QList<ReportLine> ReportLineList::toList() const
{
    QList<ReportLine> lines;
    lines.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        lines.append(at(i));
    return lines;
}

ReportLineList::Storage& ReportLineList::writableStorage()
{
    Q_ASSERT(!positions_);
    if (storage_.use_count() > 1)
        storage_ = std::make_shared<Storage>(*storage_);
    return *storage_;
}

void ReportLineList::append(const ReportLine& line)
{
    Storage& storage = writableStorage();
    PackedLine packed;
    packed.id = line.id;
    packed.txnID = line.txnID;
    packed.cents = line.cents;
    packed.date = storage.dates.intern(line.date);
    packed.account = storage.accountSlot(line.accountID, line.account);
    packed.payee = storage.payees.intern(line.payee);
    packed.category = storage.categories.intern(line.category);
    packed.tag = storage.tags.intern(line.tag);
    packed.memo = storage.memos.intern(line.memo);
    storage.lines.push_back(packed);
}

void ReportLineList::feed(const LineSink& sink) const
{
    for (qsizetype i = 0; i < size(); ++i)
        sink(packed(i));
}

ReportLineList ReportLineList::selection(QList<qint32> positions) const
{
    ReportLineList chosen;
    chosen.storage_ = storage_;
    if (positions_) {
        for (qint32& position : positions)
            position = positions_->at(position);
    }
    chosen.positions_ = std::move(positions);
    return chosen;
}

} // namespace vesmor
