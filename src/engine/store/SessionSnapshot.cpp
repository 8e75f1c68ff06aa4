#include "store/SessionSnapshot.h"

namespace vesmor {

void takeSessionSnapshot(AppStore&) {}
void discardSessionSnapshot(AppStore&) {}

}  // namespace vesmor
