// The message a later launch sends the running program over the local socket.
#include "FuzzSupport.h"

#include "app/SingleInstance.h"

#include <QDir>

using namespace vesmor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QStringList> paths = SingleInstance::decode(fuzz::input(data, size));
    if (!paths)
        return 0;
    for (const QString& path : *paths) {
        if (!QDir::isAbsolutePath(path))
            __builtin_trap();
    }
    return 0;
}
