#pragma once

#include "core/DateUtil.h"

#include <QDateTime>

namespace vesmor::test {

// Holds the program's clock at one moment for as long as it lives; as a fixture member it is in
// place before the store starts and is released after the store is gone.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& now)
    {
        DateUtil::setClockForTesting([now] { return now; });
    }
    ~FixedClock() { DateUtil::setClockForTesting({}); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

} // namespace vesmor::test
