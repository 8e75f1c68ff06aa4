#include "reports/ReportLines.h"

#include <QHashFunctions>
#include <QStringList>

#include <numeric>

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
    return qsizetype(positions_ ? count_ : storage_->lines.size());
}

size_t ReportLineList::place(qsizetype i) const
{
    Q_ASSERT(i >= 0 && i < size());
    return positions_ ? size_t((*positions_)[first_ + size_t(i)]) : size_t(i);
}

const PackedLine& ReportLineList::packed(qsizetype i) const
{
    return storage_->lines[place(i)];
}

qint64 ReportLineList::id(qsizetype i) const
{
    const size_t at = place(i);
    return storage_->ids.empty() ? qint64(at) + 1 : storage_->ids[at];
}

ReportLine ReportLineList::at(qsizetype i) const
{
    const PackedLine& line = packed(i);
    const AccountRef& account = storage_->accounts.at(line.account);
    return ReportLine {id(i), line.txnID, storage_->dates.text(line.date), account.id, account.name,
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
    const size_t count = storage.lines.size();
    if (storage.ids.empty() && line.id != qint64(count) + 1) {
        // The first number out of turn: the ones before it were their places.
        storage.ids.resize(count);
        std::iota(storage.ids.begin(), storage.ids.end(), qint64(1));
        storage.ids.push_back(line.id);
    } else if (!storage.ids.empty()) {
        storage.ids.push_back(line.id);
    }
    PackedLine packed;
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

ReportLineList ReportLineList::selection(
    std::shared_ptr<const std::vector<qint32>> positions, size_t first, size_t count) const
{
    Q_ASSERT(positions && first + count <= positions->size());
    ReportLineList chosen;
    chosen.storage_ = storage_;
    if (positions_) {
        // A selection of a selection points straight into the storage.
        auto placed = std::make_shared<std::vector<qint32>>();
        placed->reserve(count);
        for (size_t i = first; i < first + count; ++i)
            placed->push_back(qint32(place((*positions)[i])));
        positions = std::move(placed);
        first = 0;
    }
    chosen.positions_ = std::move(positions);
    chosen.first_ = first;
    chosen.count_ = count;
    return chosen;
}

} // namespace vesmor
