// The payload of a dragged register row, which any program can put on the clipboard.
#include "FuzzSupport.h"

#include "register/TransactionDrag.h"

using namespace vesmor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<TxnDragPayload> payload = TxnDragPayload::decode(fuzz::input(data, size));
    if (payload && TxnDragPayload::decode(payload->encode()) != payload)
        __builtin_trap();
    return 0;
}
