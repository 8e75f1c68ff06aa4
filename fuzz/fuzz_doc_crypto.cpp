// Opening a protected container: any bytes give the plain database or one of the errors, and the
// seal a session keeps of the container it read, whole or as a save writes it piece by piece.
#include "FuzzSupport.h"

#include "files/ContainerHold.h"
#include "files/DocCrypto.h"

#include <algorithm>

using namespace vesmor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray container = fuzz::input(data, size);
    ContainerHold::Watch pieces;
    for (qsizetype at = 0; at < container.size(); at += 1 + at % 17)
        pieces.add(container.constData() + at, std::min<qsizetype>(1 + at % 17, container.size() - at));
    if (pieces.seal() != ContainerHold::sealOf(container))
        __builtin_trap();
    try {
        DocCrypto::decrypt(container, QStringLiteral("correct horse"));
    } catch (const DocCrypto::Error&) {
    }
    return 0;
}
