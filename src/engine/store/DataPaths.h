#pragma once

#include <QString>

namespace vesmor::DataPaths {

// The program's application-data folder, created when missing.
QString applicationDataFolder();

// The data file used when no other one is remembered.
QString defaultDataFile();

}  // namespace vesmor::DataPaths
