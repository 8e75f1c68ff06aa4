#pragma once

namespace vesmor {

class AppStore;

// The copy of the database taken right after a file was opened, created or saved as, which
// File > Revert File to When Opened… puts back. It lives in a work folder of its own, unencrypted
// also for a protected file, like the working copy.

// Replaces the snapshot by a copy of the open database as it is now. A failure is not reported:
// Revert then says that it has no copy.
void takeSessionSnapshot(AppStore& store);
// Removes the snapshot and its work folder.
void discardSessionSnapshot(AppStore& store);

} // namespace vesmor
