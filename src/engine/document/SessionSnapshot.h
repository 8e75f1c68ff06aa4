#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace vesmor {

class AppStore;

// The copy of the database taken right after a file was opened, created or saved as, which
// File > Revert File to When Opened… puts back. It is a byte-for-byte copy of the file (the working
// copy for a protected file), unencrypted like it, in a work folder of its own.

// More work for the copies' thread that reads the snapshot (`source`) once it is taken. It must not
// throw.
using CopyFollower = std::function<void(const QString& source, const std::atomic<bool>& stop)>;

// Replaces the snapshot by a copy of the open database as it is now; `follower`, when given, then
// runs off the window's thread. A failure is not reported: Revert then says that it has no copy.
void takeSessionSnapshot(AppStore& store, const CopyFollower& follower = {});
// Waits until the follower of the snapshot has finished.
void finishSessionSnapshot(AppStore& store);
// Removes the snapshot and its work folder, stopping a copy still being made.
void discardSessionSnapshot(AppStore& store);

} // namespace vesmor
