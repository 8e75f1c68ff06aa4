#pragma once

#include "core/LargeBlock.h"
#include "core/PositionIterator.h"
#include "core/TextPool.h"

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace vesmor {

// One transaction, or one split line, of a breakdown.
struct ReportItem {
    int id = 0; // position in its result list, unique within it
    qint64 txnID = 0; // the transaction, also for a split line
    QString date;
    QString check;
    QString payee;
    QString category; // the split line's for a split line
    QString tag; // the split line's for a split line
    qint64 amountCents = 0; // the split line's for a split line
    QString account;
    QString memo; // a split line's own memo when it has one, else the transaction's
    bool isSplit = false;

    bool operator==(const ReportItem&) const = default;

    // "03/05/24" for "2024-03-05"; any other text unchanged.
    QString displayDate() const;
};

// Report items kept compact: each distinct text once per column, each item a record of numbers
// a quarter the size of a ReportItem. A book of a million items as ReportItems took a quarter of
// a gigabyte, and making, copying and letting go of their eight strings each took longer than
// reading them. An item is made whole only when asked for; the passes over all of them read
// its numbers and shared texts where they lie. Copies share the items until one is changed.
// Each item's id is its position.
class ReportItems : public PositionRange<ReportItems, ReportItem> {
public:
    enum class Text { date, check, payee, category, tag, account, memo };
    static constexpr int textCount = 7;
    // An item's texts as UTF-8, in the order of Text.
    using Utf8Texts = std::array<QByteArrayView, textCount>;

    ReportItems() = default;
    // The items in their order; their ids give way to their positions.
    ReportItems(const QList<ReportItem>& items);
    ReportItems(std::initializer_list<ReportItem> items)
        : ReportItems(QList<ReportItem>(items))
    {
    }

    qsizetype size() const { return data_ ? qsizetype(data_->records.size()) : 0; }
    ReportItem at(qsizetype i) const;

    qint64 txnID(qsizetype i) const { return record(i).txnID; }
    qint64 amountCents(qsizetype i) const { return record(i).cents; }
    bool isSplit(qsizetype i) const { return record(i).isSplit; }
    // Items with equal texts share one string, whose data tells them apart without hashing.
    const QString& text(qsizetype i, Text column) const
    {
        return data_->pools[size_t(column)].text(record(i).texts[size_t(column)]);
    }
    const QString& date(qsizetype i) const { return text(i, Text::date); }
    const QString& category(qsizetype i) const { return text(i, Text::category); }
    // Which of the column's distinct texts the item has: a pass over a million items works out
    // what it needs once per distinct text and looks it up by this number.
    int textIndex(qsizetype i, Text column) const { return record(i).texts[size_t(column)]; }
    // How many distinct texts the column holds; textIndex gives one of 0 to this less one.
    int distinctTexts(Text column) const { return data_ ? data_->pools[size_t(column)].size() : 1; }
    const QString& distinctText(Text column, int index) const;

    // Room for `count` items: growing a list of a million records maps and fills every size on
    // the way again.
    void reserve(qsizetype count);
    void append(qint64 txnID, const Utf8Texts& texts, qint64 cents, bool isSplit);
    void append(const ReportItem& item);
    // Leaves out the items of the transactions `txnIDs` and adds `fresh` after the others.
    void replaceTransactions(const QSet<qint64>& txnIDs, const ReportItems& fresh);

    friend bool operator==(const ReportItems& a, const ReportItems& b);

private:
    struct Record {
        qint64 txnID = 0;
        qint64 cents = 0;
        std::array<qint32, textCount> texts {};
        bool isSplit = false;
    };
    struct Data {
        std::array<TextPool, textCount> pools;
        std::vector<Record, LargeAllocator<Record>> records;
    };

    const Record& record(qsizetype i) const { return data_->records[size_t(i)]; }
    // The list's own data to change, copied first while another list shares it.
    Data& toChange();

    std::shared_ptr<Data> data_;
};

// An answer per distinct text of a column, for a pass over a million items that share a few
// thousand texts: worked out the first time a text comes up, then looked up by its number.
template<class Value> class PerDistinctText {
public:
    PerDistinctText(const ReportItems& items, ReportItems::Text column)
        : items_(items)
        , column_(column)
        , answers_(size_t(items.distinctTexts(column)))
    {
    }

    // The answer for the text of item `i`; `work` makes it from the text.
    template<class Work> Value& operator()(qsizetype i, Work&& work)
    {
        const int index = items_.textIndex(i, column_);
        std::optional<Value>& answer = answers_[size_t(index)];
        if (!answer)
            answer = work(items_.distinctText(column_, index));
        return *answer;
    }

private:
    const ReportItems& items_;
    ReportItems::Text column_;
    std::vector<std::optional<Value>> answers_;
};

} // namespace vesmor
