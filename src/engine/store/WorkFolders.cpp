#include "store/WorkFolders.h"

namespace vesmor::WorkFolders {

QString make()
{
    return QString();
}

void removeContaining(const QString&) {}

void purgeStale() {}

}  // namespace vesmor::WorkFolders
