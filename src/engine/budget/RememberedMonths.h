#pragma once

#include "budget/BudgetMonth.h"
#include "database/ChangeFollower.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace vesmor {

class Database;

// Month index → category → summed cents.
using MonthlySums = QHash<qint64, QHash<QString, qint64>>;

// What the changes since a memory of months was last asked make it forget: every month, the
// months from one on, or none.
struct MonthsTouched {
    std::optional<RegisterChangeMark> mark; // of now; nothing when nothing read now may be kept
    bool all = false;
    std::optional<BudgetMonth> from;
};

// The months read, as runs of months: a reading of all dates spans thousands of years.
class MonthSpans {
public:
    bool contains(qint64 first, qint64 last) const;
    bool contains(qint64 month) const { return contains(month, month); }
    // The run of months read that holds `month`; nothing when it was not read.
    std::optional<std::pair<qint64, qint64>> spanOf(qint64 month) const;
    void add(qint64 first, qint64 last);
    void removeFrom(qint64 month);

private:
    std::map<qint64, qint64> spans_; // first month → last month; apart, never touching
};

// Follows the changes for a memory of months: the months from that of the earliest day a change
// touched on, all when the log cannot tell or a day names no month.
MonthsTouched monthsTouched(Database& db, ChangeFollower& follower);

// Sums of the transactions by month (`Month` holds one month's), kept from one reading to the
// next per key (what the reader filtered by), and the register's change log telling which of
// them a change touched: those from the month of the earliest day it touched on are read again,
// the others are answered from what is kept. Pages ask for the same months after every change,
// and a change mostly touches the last month or two of years of them.
template<class Month> class RememberedMonths {
public:
    using Months = QHash<qint64, Month>; // by month index; months without sums left out

    explicit RememberedMonths(AccountNames names = AccountNames::notKept)
        : follower_(changeLimit, names)
    {
    }

    // The sums of the months from `first` to `last` under `key`: the kept ones, after the others
    // were read by `read(from, to)`, which reads at least the months not kept (from `from` to
    // `to`, with any kept between them) and gives their sums, or nothing when it fails. Nothing
    // when the reading failed, or when nothing read now may be kept (no mark of the change log:
    // inside a transaction, say); the caller then reads the whole span its own way.
    template<class Read>
    std::optional<Months> obtain(
        Database& db, const QStringList& key, const BudgetMonth& first, const BudgetMonth& last, Read&& read)
    {
        const std::optional<RegisterChangeMark> mark = follow(db);
        if (!mark)
            return std::nullopt;
        if (std::optional<Months> kept = find(key, first, last))
            return kept;
        const auto [from, to] = missing(key, first, last);
        const std::optional<Months> months = read(from, to);
        if (!months)
            return std::nullopt;
        keep(*mark, key, from, to, *months);
        // Nothing when a later mark overtook the reading, which was then not kept.
        return find(key, first, last);
    }

    // Forgets the months the changes since the last call touched and gives the log's mark of now;
    // nothing, and nothing kept, inside an open transaction (what is read there may still be
    // rolled back) or when the log cannot tell the changes.
    std::optional<RegisterChangeMark> follow(Database& db)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        const MonthsTouched touched = monthsTouched(db, follower_);
        if (touched.all || !touched.mark)
            kept_.clear();
        else if (touched.from)
            forgetFrom(*touched.from);
        return touched.mark;
    }

    // The kept sums of the months from `first` to `last`, when every one of them is kept.
    std::optional<Months> find(const QStringList& key, const BudgetMonth& first, const BudgetMonth& last)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        const auto kept = kept_.constFind(key);
        if (kept == kept_.cend())
            return std::nullopt;
        if (!kept->read.contains(first.index, last.index))
            return std::nullopt;
        Months months;
        for (auto month = kept->months.cbegin(); month != kept->months.cend(); ++month) {
            if (month.key() >= first.index && month.key() <= last.index)
                months.insert(month.key(), *month);
        }
        return months;
    }

    // The first and last of the months from `first` to `last` that are not kept.
    std::pair<BudgetMonth, BudgetMonth> missing(const QStringList& key, BudgetMonth first, BudgetMonth last)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        const auto kept = kept_.constFind(key);
        if (kept != kept_.cend()) {
            if (const auto span = kept->read.spanOf(first.index))
                first = BudgetMonth(std::min(span->second + 1, last.index));
            if (const auto span = kept->read.spanOf(last.index))
                last = BudgetMonth(std::max(span->first - 1, first.index));
        }
        return {first, last};
    }

    // Keeps the sums read as of `mark` for the months from `from` to `to`; `months` holds those
    // that had any. A reading overtaken by a later mark is not kept.
    void keep(const RegisterChangeMark& mark, const QStringList& key, const BudgetMonth& from,
        const BudgetMonth& to, const Months& months)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (!follower_.isCurrent(mark))
            return;
        // A page asks with a handful of keys; more than that means they keep changing.
        constexpr qsizetype mostKeys = 16;
        if (!kept_.contains(key) && kept_.size() >= mostKeys)
            kept_.clear();
        Kept& kept = kept_[key];
        kept.read.add(from.index, to.index);
        kept.months.removeIf(
            [&](const auto& entry) { return entry.key() >= from.index && entry.key() <= to.index; });
        kept.months.insert(months);
    }

private:
    struct Kept {
        MonthSpans read; // the months read, with or without sums
        Months months;
    };

    // Past this many changed transactions everything is read again.
    static constexpr qsizetype changeLimit = 2000;

    void forgetFrom(const BudgetMonth& month)
    {
        for (Kept& kept : kept_) {
            kept.read.removeFrom(month.index);
            kept.months.removeIf([&month](const auto& entry) { return entry.key() >= month.index; });
        }
    }

    std::mutex lock_;
    ChangeFollower follower_;
    QHash<QStringList, Kept> kept_;
};

// Monthly sums by category, as the budget and the cash-flow graphs read them.
using RememberedCategoryMonths = RememberedMonths<QHash<QString, qint64>>;

} // namespace vesmor
