/*
 * Keeps report lines as packed records in chunks, with their texts and accounts stored once in a
 * shared storage and referred to by number. Appending interns a line's parts and stores the
 * record; at looks the numbers up again to build a whole line. A selection holds no lines, only a
 * range of positions into the storage it shares with its source. Lists without positions can be
 * appended to, and they copy the storage first while another list holds it.
 */
#include "reports/ReportLines.h"

#include <QHashFunctions>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace vesmor {

QString ReportLine::displayDate() const
{
    // "2024-03-05" splits into 2024, 03 and 05 and gives "03/05/24".
    const QStringList pieces = date.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return date;
    return pieces[1] + QLatin1Char('/') + pieces[2] + QLatin1Char('/') + pieces[0].right(2);
}

// Pushes the lines one by one because the chunk pointers lead into the other list's own blocks;
// copied as they are, they would still point there.
PackedLines::PackedLines(const PackedLines& other)
{
    for (size_t i = 0; i < other.size(); ++i)
        push_back(other[i]);
}

PackedLines& PackedLines::operator=(const PackedLines& other)
{
    if (this != &other) {
        // The copy is finished before this list gives up its lines, so an allocation that throws
        // midway leaves them as they were.
        PackedLines copy(other);
        *this = std::move(copy);
    }
    return *this;
}

qint64 PackedLines::wideValue(const WideValues& wideValues, size_t i)
{
    // The binary search needs the pairs sorted by place, and the caller must ask only for a place
    // that has an entry.
    const auto found = std::lower_bound(wideValues.begin(), wideValues.end(), i,
        [](const std::pair<size_t, qint64>& value, size_t place) { return value.first < place; });
    Q_ASSERT(found != wideValues.end() && found->first == i);
    return found->second;
}

void PackedLines::addChunk()
{
    constexpr size_t chunkBytes = chunkSize * sizeof(Kept);
    if (freeChunks_ == 0) {
        // Blocks double until a block is as large as a huge page holds whole chunks.
        constexpr size_t largest = std::max<size_t>(1, LargeBlock::hugePage / chunkBytes);
        const size_t chunks = std::min(largest, size_t(1) << std::min<size_t>(blocks_.size(), 16));
        blocks_.emplace_back(chunks * chunkBytes);
        freeChunks_ = chunks;
    }
    const LargeBlock& block = blocks_.back();
    // Chunks are handed out from the front of the newest block: with room for 4 and 3 still free,
    // 1 is used, so the next starts chunkSize records in.
    const size_t used = block.size() / chunkBytes - freeChunks_;
    chunks_.push_back(static_cast<Kept*>(block.data()) + used * chunkSize);
    --freeChunks_;
}

// The first name that comes with an id stays; a later line with the same id gets the same slot,
// whatever its name.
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

ReportLine ReportLineList::at(qsizetype i) const
{
    const PackedLine line = packed(i);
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
    // A selection must not be appended to: its size is its own count, so a line added to the
    // storage would not show in it.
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

// The result shares the storage, so a later append to the source copies it first and leaves the
// selection unchanged.
ReportLineList ReportLineList::selection(
    std::shared_ptr<const LinePositions> positions, size_t first, size_t count) const
{
    Q_ASSERT(positions && first + count <= positions->size());
    ReportLineList chosen;
    chosen.storage_ = storage_;
    if (positions_) {
        // A selection of a selection points straight into the storage.
        auto placed = std::make_shared<LinePositions>();
        placed->reserve(count);
        for (size_t i = first; i < first + count; ++i)
            placed->push_back(qint32(place((*positions)[i])));
        positions = std::move(placed);
        // The new vector holds just the chosen range, so it is read from its start.
        first = 0;
    }
    chosen.positions_ = std::move(positions);
    chosen.first_ = first;
    chosen.count_ = count;
    return chosen;
}

} // namespace vesmor
