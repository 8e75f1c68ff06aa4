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

// The temporary files that a save or copy ended halfway left in the folder of `document`: those of
// the document itself and of any protected file there. Run whenever a data file is
// opened, since the file that was being saved when the program was killed may not be the one
// it starts with. A temporary file that another save still writes stays.
void removeLeftoversBeside(const QString& document);

} // namespace vesmor
