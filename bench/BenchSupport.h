#pragma once

#include <QString>

namespace vesmor::bench {

// A folder for the files one benchmark run writes; removed when the process ends.
QString scratchFolder();

}  // namespace vesmor::bench
