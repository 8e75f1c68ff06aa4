#pragma once

#include "budget/BudgetMonth.h"
#include "database/BesideReading.h"
#include "database/ChangeFollower.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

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

    // What obtainAtHand gives: the months; or nothing, `reading` while they are read beside the
    // window, otherwise as after obtain.
    struct AtHand {
        std::optional<Months> months;
        bool reading = false;
    };

    // As obtain, but on a big book the months not kept, when the last of them up to this month is
    // `besideSpan` months or more after the first (a year unless said), are read beside the window, each
    // key's by a reading of its own (the month or two a change touched are quick to read at once, and the
    // page then shows no reading for an edit): `readOn(connection, from, to)` runs on a connection of its own
    // on another thread, touching nothing but that connection and what it captured by value, and gives
    // nothing when it fails. Meanwhile this gives `reading`; besideReadings() tells when the months are in,
    // and asked again this then keeps and gives them. After a failed reading beside the months are read at
    // once.
    template<class ReadOn>
    AtHand obtainAtHand(Database& db, const QStringList& key, const BudgetMonth& first,
        const BudgetMonth& last, ReadOn readOn, qint64 besideSpan = besideMonths)
    {
        if (besideUnderway(key))
            return {std::nullopt, true};
        takeBeside();
        const bool failedBeside = besideFailed(key);
        const std::optional<RegisterChangeMark> mark = follow(db);
        if (!mark)
            return {};
        if (std::optional<Months> kept = find(key, first, last))
            return {std::move(kept), false};
        const auto [from, to] = missing(key, first, last);
        // Months after this one hold few rows, if any: they are not counted.
        if (!failedBeside && std::min(to.index, BudgetMonth::current().index) - from.index >= besideSpan
            && startBeside(db, *mark, key, from, to, readOn))
            return {std::nullopt, true};
        const std::optional<Months> months = readOn(db, from, to);
        if (!months)
            return {};
        keep(*mark, key, from, to, *months);
        return {find(key, first, last), false};
    }

    // obtainAtHand when `mayReadBeside`, otherwise obtain with `readOn` on `db` itself: what an
    // owner that reads both ways calls.
    template<class ReadOn>
    AtHand obtainEitherWay(Database& db, const QStringList& key, const BudgetMonth& first,
        const BudgetMonth& last, ReadOn readOn, bool mayReadBeside, qint64 besideSpan = besideMonths)
    {
        if (mayReadBeside)
            return obtainAtHand(db, key, first, last, std::move(readOn), besideSpan);
        const auto read
            = [&](const BudgetMonth& from, const BudgetMonth& to) { return readOn(db, from, to); };
        return {obtain(db, key, first, last, read), false};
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

    // A reading of one key's months beside the window, as of a mark of the change log.
    struct Beside {
        BesideReading<std::optional<Months>> reading;
        RegisterChangeMark mark;
        BudgetMonth from;
        BudgetMonth to;
    };

    bool besideUnderway(const QStringList& key)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        const auto beside = beside_.find(key);
        return beside != beside_.end() && beside->second.reading.underway();
    }

    // Keeps the months every finished reading beside brought in, unless a change came since it
    // began: all of them before the change log is followed again, which would overtake them.
    // Notes the keys whose reading failed.
    void takeBeside()
    {
        struct Done {
            QStringList key;
            Beside beside;
            Months months;
        };
        std::vector<Done> done;
        {
            const std::lock_guard<std::mutex> guard(lock_);
            for (auto beside = beside_.begin(); beside != beside_.end();) {
                std::optional<std::optional<Months>> months = beside->second.reading.take();
                if (!months) {
                    ++beside;
                    continue;
                }
                if (*months)
                    done.push_back({beside->first, std::move(beside->second), std::move(**months)});
                else
                    failed_.insert(beside->first);
                beside = beside_.erase(beside);
            }
        }
        for (const Done& each : done)
            keep(each.beside.mark, each.key, each.beside.from, each.beside.to, each.months);
    }

    // Whether the last reading beside of `key` failed; asked once.
    bool besideFailed(const QStringList& key)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        return failed_.erase(key) > 0;
    }

    template<class ReadOn>
    bool startBeside(Database& db, const RegisterChangeMark& mark, const QStringList& key,
        const BudgetMonth& from, const BudgetMonth& to, ReadOn readOn)
    {
        Beside beside {{}, mark, from, to};
        if (!beside.reading.start(
                db, [readOn, from, to](Database& reader) { return readOn(reader, from, to); }))
            return false;
        const std::lock_guard<std::mutex> guard(lock_);
        beside_[key] = std::move(beside);
        return true;
    }

    // Past this many changed transactions everything is read again.
    static constexpr qsizetype changeLimit = 2000;
    // From this many months on, a reading goes beside the window.
    static constexpr qint64 besideMonths = 12;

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
    std::map<QStringList, Beside> beside_;
    std::set<QStringList> failed_;
};

// Monthly sums by category, as the budget and the cash-flow graphs read them.
using RememberedCategoryMonths = RememberedMonths<QHash<QString, qint64>>;

} // namespace vesmor
