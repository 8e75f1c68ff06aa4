#include "BenchSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace vesmor::bench {

QString scratchFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + "/vesmor-bench-XXXXXX");
    return dir.path();
}

}  // namespace vesmor::bench
