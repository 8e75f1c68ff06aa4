#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace vesmor {

class AppStore;

// The copy of the database taken right after a file was opened, created or saved as, which
// File > Revert File to When Opened… puts back. It lives in a work folder of its own, unencrypted
// also for a protected file, like the working copy.

// More work for the copies' thread from the byte-for-byte copy of the file the snapshot is made
// from (`source`), while that copy still exists. It must not throw.
using CopyFollower = std::function<void(const QString& source, const std::atomic<bool>& stop)>;

// Replaces the snapshot by a copy of the open database as it is now. The copy is finished off
// the window's thread; `follower`, when given, runs there after it. A failure is not reported:
// Revert then says that it has no copy.
void takeSessionSnapshot(AppStore& store, const CopyFollower& follower = {});
// Waits until the snapshot being made is complete (or has failed).
void finishSessionSnapshot(AppStore& store);
// Removes the snapshot and its work folder, stopping a copy still being made.
void discardSessionSnapshot(AppStore& store);

} // namespace vesmor
