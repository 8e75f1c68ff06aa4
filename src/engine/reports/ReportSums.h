#pragma once

#include "core/UserError.h"

#include <QtGlobal>

#include <vector>

namespace vesmor {

// A report whose amounts add up beyond what 64-bit cents hold. It is reported to the user
// instead of showing a total that wrapped round.
class ReportOverflow : public UserError {
public:
    ReportOverflow()
        : UserError(QStringLiteral("The amounts in this report are too large to add up. Check the "
                                   "transactions for an amount entered by mistake."))
    {
    }
};

// Adds `cents` to `sum`; throws ReportOverflow when the result would not fit.
inline void addCents(qint64& sum, qint64 cents)
{
    if (__builtin_add_overflow(sum, cents, &sum))
        throw ReportOverflow();
}

inline qint64 plusCents(qint64 a, qint64 b)
{
    addCents(a, b);
    return a;
}

inline qint64 minusCents(qint64 a, qint64 b)
{
    qint64 result;
    if (__builtin_sub_overflow(a, b, &result))
        throw ReportOverflow();
    return result;
}

inline qint64 negatedCents(qint64 cents)
{
    return minusCents(0, cents);
}

// Sums of amounts by a small number (a text of a pool, a period), grown as numbers are met.
class SumsByIndex {
public:
    void add(qint32 index, qint64 cents)
    {
        if (size_t(index) >= cents_.size()) {
            cents_.resize(size_t(index) + 1, 0);
            met_.resize(size_t(index) + 1, false);
        }
        addCents(cents_[size_t(index)], cents);
        met_[size_t(index)] = true;
    }
    qint64 at(qint32 index) const { return size_t(index) < cents_.size() ? cents_[size_t(index)] : 0; }
    // Calls visit(index, sum) for every index met, in order.
    template<class Visit> void forEach(Visit visit) const
    {
        for (size_t index = 0; index < cents_.size(); ++index) {
            if (met_[index])
                visit(qint32(index), cents_[index]);
        }
    }

private:
    std::vector<qint64> cents_;
    std::vector<bool> met_;
};

} // namespace vesmor
