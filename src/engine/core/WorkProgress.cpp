#include "core/WorkProgress.h"

#include <algorithm>

namespace vesmor {

void WorkProgress::beginPart(int until)
{
    partFrom_ = permille();
    partTo_ = std::clamp(until, partFrom_, 1000);
}

void WorkProgress::reach(qint64 done, qint64 total)
{
    check();
    if (total <= 0)
        return;
    const qint64 span = partTo_ - partFrom_;
    const int now = partFrom_ + int(span * std::clamp<qint64>(done, 0, total) / total);
    // Only this thread writes, so a plain comparison keeps the value from going back.
    if (now > permille_.load(std::memory_order_relaxed))
        permille_.store(now, std::memory_order_relaxed);
}

void WorkProgress::check() const
{
    if (stopRequested())
        throw WorkStopped();
}

} // namespace vesmor
