#pragma once

#include "core/Models.h"

#include <QList>

namespace vesmor {

class AppStore;

// The `limit` transactions entered last, newest first by row id whatever their dates, in every
// account (hidden ones too; both sides of a transfer count). Empty without a file or on a
// failing read.
QList<Txn> recentlyEntered(const AppStore& store, int limit);

} // namespace vesmor
