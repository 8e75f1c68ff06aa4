#pragma once

namespace vesmor {

class AppStore;

// File > Revert File to When Opened…: after the user confirms, puts the snapshot taken at opening
// back in place of the document (sealed with the password in force now for a protected file) and
// opens the document again. A copy that cannot be put back leaves the open file as it was.
void revertToOpened(AppStore& store);

} // namespace vesmor
