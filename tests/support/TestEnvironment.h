#pragma once

#include <QString>

namespace vesmor::test {

// Points every per-user folder (settings, application data, runtime, temp) of this
// test process at a fresh private folder, so tests never touch the real user's files
// and each test process starts from nothing. Call before the Qt application exists.
void isolateUserFolders();

// The private root made by isolateUserFolders().
QString isolatedRoot();

} // namespace vesmor::test
