#pragma once

#include "core/UserError.h"

#include <QtGlobal>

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

} // namespace vesmor
