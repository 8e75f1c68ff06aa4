/*
 * Queues paths in one process-wide object until takePending() drains them, while asked_ stays set.
 */
#include "document/OpenRequests.h"

#include <utility>

namespace vesmor {

OpenRequests& OpenRequests::shared()
{
    static OpenRequests requests;
    return requests;
}

void OpenRequests::add(const QStringList& paths)
{
    OpenRequests& self = shared();
    self.asked_ = true;
    // Appended before the signal, so a directly connected slot can already take them.
    self.pending_ += paths;
    Q_EMIT self.filesAdded();
}

QStringList OpenRequests::takePending()
{
    return std::exchange(shared().pending_, {});
}

bool OpenRequests::finderAskedToOpen()
{
    return shared().asked_;
}

} // namespace vesmor
