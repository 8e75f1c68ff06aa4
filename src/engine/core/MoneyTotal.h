#pragma once

#include <QtGlobal>

#include <limits>
#include <optional>

namespace vesmor {

// A sum of amounts kept wider than 64-bit cents, so that only the end result, not the order the
// amounts came in, decides whether it can be shown. A plain 64-bit sum of a book's amounts can
// wrap round into a figure that looks real (and is undefined behaviour on the way).
class MoneyTotal {
public:
    MoneyTotal() = default;

    MoneyTotal& operator+=(qint64 cents)
    {
        wide_ += cents;
        return *this;
    }
    MoneyTotal& operator-=(qint64 cents)
    {
        wide_ -= cents;
        return *this;
    }
    MoneyTotal& operator+=(const MoneyTotal& other)
    {
        wide_ += other.wide_;
        tooLarge_ = tooLarge_ || other.tooLarge_;
        return *this;
    }
    MoneyTotal operator-() const
    {
        MoneyTotal negated = *this;
        negated.wide_ = -wide_;
        return negated;
    }
    // Takes in an amount already known to be past what amounts hold, so the total is too.
    void addTooLarge() { tooLarge_ = true; }

    bool fits() const
    {
        return !tooLarge_ && wide_ >= std::numeric_limits<qint64>::min()
            && wide_ <= std::numeric_limits<qint64>::max();
    }
    // The total, or nothing when it leaves what amounts hold (Money::formatTotal reads that as
    // "Too large").
    std::optional<qint64> value() const { return fits() ? std::optional<qint64>(qint64(wide_)) : std::nullopt; }
    int sign() const { return wide_ > 0 ? 1 : wide_ < 0 ? -1 : 0; }

private:
    // Room for 2^63 amounts of any size: more than a book can hold.
    __int128 wide_ = 0;
    bool tooLarge_ = false;
};

} // namespace vesmor
