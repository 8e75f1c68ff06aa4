#pragma once

#include <QString>

namespace vesmor {

// What a run leaves behind when it ends without cleaning up (a crash, a power cut, a forced
// quit), and the plaintext copies of attachments that even a normal run hands out: the
// temporary files of atomic replacement beside the data file and in the backups folder, and
// the attachment copies in the temporary folder. Only files of ours go, found by their exact
// names and owner. Run at the start, before any file is opened, and at quit, for the data file
// that is (or was last) open.
void removeLeftovers(const QString& document);

} // namespace vesmor
