#pragma once

#include "core/LargeBlock.h"
#include "core/TextPool.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace vesmor {

// One money line of a report: a transaction without split lines, or one split line; transfers
// never are.
struct ReportLine {
    qint64 id = 0; // running number within one result, from 1
    qint64 txnID = 0; // the transaction, also for a split line
    QString date; // "yyyy-MM-dd"
    qint64 accountID = 0;
    QString account;
    QString payee;
    QString category; // the split line's for a split line
    QString tag; // comma-separated; the split line's for a split line
    qint64 cents = 0; // negative for payments
    QString memo; // a split line's own memo when it has one, else the transaction's

    bool operator==(const ReportLine&) const = default;

    // "03/05/24" for "2024-03-05"; any other text unchanged.
    QString displayDate() const;
};

// A line as a scan hands it out: its texts as indexes into the pools of the scan or the list.
// Its running number is not kept here: lines are handed out and stored in that order, so a
// list knows it from the line's place (see ReportLineList::id).
struct PackedLine {
    qint64 txnID = 0;
    qint64 cents = 0;
    qint32 date = 0;
    qint32 account = 0; // index into the list's accounts
    qint32 payee = 0;
    qint32 category = 0;
    qint32 tag = 0;
    qint32 memo = 0;
};

// Packed lines as a list stores them, in chunks of a fixed size: a million of them grow without
// ever being copied to a larger block, so the memory a list takes is never needed twice over.
// The chunks of a long list are cut from large blocks (see LargeBlock), a short list's from
// small ones. A million lines are stored at once, and every byte less is memory a report of all
// dates does not have to get from the system: a line keeps its transaction and its amount in 32
// bits each, and the rare one that does not fit keeps them in a side list.
class PackedLines {
public:
    PackedLines() = default;
    PackedLines(const PackedLines& other);
    PackedLines& operator=(const PackedLines& other);
    PackedLines(PackedLines&&) noexcept = default;
    PackedLines& operator=(PackedLines&&) noexcept = default;
    ~PackedLines() = default;

    size_t size() const { return size_; }
    PackedLine operator[](size_t i) const
    {
        const Kept& line = kept(i);
        return PackedLine {txnID(i), cents(i), line.date, line.account, line.payee, line.category, line.tag,
            line.memo};
    }
    qint64 txnID(size_t i) const { return widened(kept(i).txnID, wideTxnIDs_, i); }
    qint64 cents(size_t i) const { return widened(kept(i).cents, wideCents_, i); }
    qint32 date(size_t i) const { return kept(i).date; }
    qint32 category(size_t i) const { return kept(i).category; }

    void push_back(const PackedLine& line)
    {
        const size_t at = size_ & (chunkSize - 1);
        if (at == 0)
            addChunk();
        new (chunks_.back() + at) Kept {narrowed(line.txnID, wideTxnIDs_), narrowed(line.cents, wideCents_),
            line.date, line.account, line.payee, line.category, line.tag, line.memo};
        ++size_;
    }

private:
    struct Kept {
        qint32 txnID;
        qint32 cents;
        qint32 date;
        qint32 account;
        qint32 payee;
        qint32 category;
        qint32 tag;
        qint32 memo;
    };
    // Values that do not fit 32 bits, by the place of their line, in order.
    using WideValues = std::vector<std::pair<size_t, qint64>>;
    // Marks a value kept in a side list; the value itself is kept there too.
    static constexpr qint32 wide = std::numeric_limits<qint32>::min();
    static constexpr size_t chunkBits = 11;
    static constexpr size_t chunkSize = size_t(1) << chunkBits;

    const Kept& kept(size_t i) const { return chunks_[i >> chunkBits][i & (chunkSize - 1)]; }
    qint32 narrowed(qint64 value, WideValues& wideValues)
    {
        if (value > wide && value <= std::numeric_limits<qint32>::max())
            return qint32(value);
        wideValues.emplace_back(size_, value);
        return wide;
    }
    static qint64 widened(qint32 value, const WideValues& wideValues, size_t i)
    {
        return value != wide ? value : wideValue(wideValues, i);
    }
    [[gnu::pure]] static qint64 wideValue(const WideValues& wideValues, size_t i);
    void addChunk();

    std::vector<Kept*> chunks_;
    std::vector<LargeBlock> blocks_; // where the chunks lie
    size_t freeChunks_ = 0; // left in the last block
    size_t size_ = 0;
    WideValues wideTxnIDs_;
    WideValues wideCents_;
};

// The texts that packed lines point into.
struct ReportTexts {
    struct AccountRef {
        qint64 id = 0;
        QString name;
    };
    TextPool dates;
    TextPool payees;
    TextPool categories;
    TextPool tags;
    TextPool memos;
    QList<AccountRef> accounts;
    QHash<qint64, qint32> accountIndex;

    qint32 accountSlot(qint64 id, const QString& name);
};

// Places of lines in a list, as long as the list: large blocks for a big one.
using LinePositions = std::vector<qint32, LargeAllocator<qint32>>;

// Receives lines one by one as a scan of the data file or a list hands them out; the texts they
// point into are the ones the scan or the list was given.
using LineSink = std::function<void(const PackedLine& line)>;

// The lines of a report, stored compactly: a big book gives a million of them, and a report
// of all dates must stay within a few dozen megabytes. Copies share the lines; a selection
// (the lines of one group) shares them too and only lists which ones it shows.
class ReportLineList {
public:
    using AccountRef = ReportTexts::AccountRef;
    struct Storage : ReportTexts {
        PackedLines lines;
        // The running number of each line; empty while every line's is its place plus one,
        // as a scan of the data file gives them.
        std::vector<qint64> ids;
    };

    ReportLineList();
    ReportLineList(std::initializer_list<ReportLine> lines);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    ReportLine at(qsizetype i) const;
    ReportLine operator[](qsizetype i) const { return at(i); }
    QList<ReportLine> toList() const;

    // Fast access for builders and views.
    PackedLine packed(qsizetype i) const { return storage_->lines[place(i)]; }
    qint64 id(qsizetype i) const
    {
        const size_t at = place(i);
        return storage_->ids.empty() ? qint64(at) + 1 : storage_->ids[at];
    }
    qint32 dateIndex(qsizetype i) const { return storage_->lines.date(place(i)); }
    qint32 categoryIndex(qsizetype i) const { return storage_->lines.category(place(i)); }
    const Storage& storage() const { return *storage_; }
    const QString& date(qsizetype i) const { return storage_->dates.text(packed(i).date); }
    const QString& payee(qsizetype i) const { return storage_->payees.text(packed(i).payee); }
    const QString& category(qsizetype i) const { return storage_->categories.text(packed(i).category); }
    const QString& account(qsizetype i) const { return storage_->accounts.at(packed(i).account).name; }
    const QString& memo(qsizetype i) const { return storage_->memos.text(packed(i).memo); }
    qint64 cents(qsizetype i) const { return storage_->lines.cents(place(i)); }

    // Adds a line at the end; not for a selection.
    void append(const ReportLine& line);
    // Where the scan of the data file writes; not for a selection.
    Storage& writableStorage();

    // Hands every line to `sink`, in order.
    void feed(const LineSink& sink) const;

    // The lines at `count` positions of this list, in that order, listed in `positions` from
    // `first` on. Selections of one list can share one list of positions.
    ReportLineList selection(std::shared_ptr<const LinePositions> positions, size_t first, size_t count) const;

private:
    size_t place(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < size());
        return positions_ ? size_t((*positions_)[first_ + size_t(i)]) : size_t(i);
    }

    std::shared_ptr<Storage> storage_;
    // For a selection: its positions in the storage are (*positions_)[first_ …].
    std::shared_ptr<const LinePositions> positions_;
    size_t first_ = 0;
    size_t count_ = 0;
};

} // namespace vesmor

Q_DECLARE_TYPEINFO(vesmor::ReportLine, Q_RELOCATABLE_TYPE);
