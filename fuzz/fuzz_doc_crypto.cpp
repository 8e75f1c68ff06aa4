// Opening a protected container: any bytes give the plain database or one of the errors.
#include "FuzzSupport.h"

#include "files/DocCrypto.h"

using namespace vesmor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        DocCrypto::decrypt(fuzz::input(data, size), QStringLiteral("correct horse"));
    } catch (const DocCrypto::Error&) {
    }
    return 0;
}
