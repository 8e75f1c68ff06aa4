#pragma once

#include <QString>

#include <functional>

namespace vesmor {

class AppStore;

// Runs `work` on the document writes' thread, after the writes posted before it, while the user
// sees `label` as progress; returns once it has run. What it throws (UserError) is thrown here.
// `work` touches files only, never the store or its connection.
void runWaitedWork(AppStore& store, const QString& label, std::function<void()> work);

// True while runWaitedWork waits: the windows still turn their event loop then, and the autosave
// must not start a seal of its own in the middle of another command.
bool waitedWorkRunning();

} // namespace vesmor
