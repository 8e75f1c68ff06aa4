#include "store/Backups.h"

namespace vesmor {

void autoBackup(AppStore&) {}

}  // namespace vesmor
