#pragma once

#include <QtGlobal>

namespace vesmor {

class Database;

// A number that tells one open connection from every other of the process, including a later
// one opened at the same address: what a result remembered for a connection is keyed on. It
// lives on the connection and ends with it. 0 for a closed connection or when the connection
// refuses to keep it.
quint64 connectionSerial(Database& db);

} // namespace vesmor
