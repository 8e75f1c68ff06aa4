#pragma once

namespace vesmor::CopyVfs {

// The name of an SQLite file layer for one-off copies of a database file that nothing else writes
// while the copy runs (a private byte copy of the open file): SQLite asks for one page at a time,
// and this layer reads the source ahead and writes the copy in pieces of 64 KiB instead, which
// saves most of the system calls of a copy. Everything else goes to the system's own layer.
// Registered on first use; never the default.
const char* name();

// The first failure, as an SQLite result code, of a write this layer held back and made on this
// thread since the last call; SQLITE_OK for none. A held-back write may be made only when SQLite
// closes the file, and SQLite does not report a failure then: a copy must ask afterwards.
int takeDeferredFailure();

} // namespace vesmor::CopyVfs
