#pragma once

namespace vesmor {

class AppStore;

// The day's automatic backup of the open file; never throws.
void autoBackup(AppStore& store);

}  // namespace vesmor
