#pragma once

#include "core/TextPool.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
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

// A line as a list stores it: its texts as indexes into the list's pools. Its running number
// is not kept here: lines are handed out and stored in that order, so a list knows it from
// the line's place (see ReportLineList::id). A million lines are stored at once, and every
// byte less is memory a report of all dates does not have to get from the system.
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

// Packed lines in chunks of a fixed size: a million of them grow without ever being copied to a
// larger block, so the memory a list takes is never needed twice over.
class PackedLines {
public:
    size_t size() const { return size_; }
    const PackedLine& operator[](size_t i) const { return chunks_[i >> chunkBits][i & (chunkSize - 1)]; }
    void push_back(const PackedLine& line)
    {
        if ((size_ & (chunkSize - 1)) == 0) {
            chunks_.emplace_back();
            chunks_.back().reserve(chunkSize);
        }
        chunks_.back().push_back(line);
        ++size_;
    }

private:
    static constexpr size_t chunkBits = 11;
    static constexpr size_t chunkSize = size_t(1) << chunkBits;
    std::vector<std::vector<PackedLine>> chunks_;
    size_t size_ = 0;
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
    const PackedLine& packed(qsizetype i) const;
    qint64 id(qsizetype i) const;
    const Storage& storage() const { return *storage_; }
    const QString& date(qsizetype i) const { return storage_->dates.text(packed(i).date); }
    const QString& payee(qsizetype i) const { return storage_->payees.text(packed(i).payee); }
    const QString& category(qsizetype i) const { return storage_->categories.text(packed(i).category); }
    const QString& account(qsizetype i) const { return storage_->accounts.at(packed(i).account).name; }
    const QString& memo(qsizetype i) const { return storage_->memos.text(packed(i).memo); }
    qint64 cents(qsizetype i) const { return packed(i).cents; }

    // Adds a line at the end; not for a selection.
    void append(const ReportLine& line);
    // Where the scan of the data file writes; not for a selection.
    Storage& writableStorage();

    // Hands every line to `sink`, in order.
    void feed(const LineSink& sink) const;

    // The lines at `count` positions of this list, in that order, listed in `positions` from
    // `first` on. Selections of one list can share one list of positions.
    ReportLineList selection(std::shared_ptr<const std::vector<qint32>> positions, size_t first, size_t count) const;

private:
    size_t place(qsizetype i) const;

    std::shared_ptr<Storage> storage_;
    // For a selection: its positions in the storage are (*positions_)[first_ …].
    std::shared_ptr<const std::vector<qint32>> positions_;
    size_t first_ = 0;
    size_t count_ = 0;
};

} // namespace vesmor

Q_DECLARE_TYPEINFO(vesmor::ReportLine, Q_RELOCATABLE_TYPE);
