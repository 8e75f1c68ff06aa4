#pragma once

namespace vesmor::YieldingVfs {

// The name of an SQLite file layer that is the system's own but for one thing: a connection that
// waits for the file to be free first asks the readings beside the window to let go of it. The
// file keeps a rollback journal, so a commit waits until every reader lets go; this way it waits
// for a few thousand steps of theirs rather than for the rest of a reading of the whole book. A
// reading that has let go a few times already reads on from a copy of the book; only where it
// could not make one does it keep hold to the end of its pass, and a waiting connection then waits
// for that pass without counting it against its busy timeout, which is otherwise SQLite's own,
// unchanged. Registered on first use; never the default.
const char* name();

} // namespace vesmor::YieldingVfs
