#pragma once

#include "register/TransactionDrag.h"

#include <optional>

class QMimeData;

namespace vesmor {

// Dragged register rows on the clipboard of drag and drop. The rows travel as the JSON
// payload {"ids":[…]} under "application/json", next to a private format holding a token that
// only this run of the program knows. A drop is taken only when the token is ours: another
// program's JSON never moves anything here.
namespace TxnDragMime {

// The private format that carries the token.
const QString& originFormat();

// Drag data for the payload, stamped with this process's token.
QMimeData* make(const TxnDragPayload& payload);

// The payload when `data` came from a drag of this program; nothing otherwise, and nothing
// for a damaged payload.
std::optional<TxnDragPayload> read(const QMimeData* data);

} // namespace TxnDragMime

} // namespace vesmor
