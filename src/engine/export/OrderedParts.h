#pragma once

#include <QtGlobal>

#include <functional>

namespace vesmor {

// Takes the next piece of a text being made (the same shape as ExportSink and AtomicFile::Sink).
using PieceSink = std::function<void(const char* data, qsizetype size)>;

// Makes part `part` (counted from 0) of a text, handing it to `hand` piece by piece.
using PartWriter = std::function<void(int part, const PieceSink& hand)>;

// Called once on each worker thread, on that thread, for the PartWriter it uses for every part it
// makes; what the writer holds (a connection of its own, say) goes with it on the same thread.
using PartWriterStart = std::function<PartWriter()>;

// Makes the `parts` independent parts of one text on up to `workers` threads and hands their
// pieces to `put` on the calling thread, in the parts' order: `put` sees what one thread making
// part 0, then part 1, ... would have handed it. Pieces made ahead of the part being handed on
// wait in memory, at most `waitingLimit` bytes of them and one piece more for each worker: a
// worker that would go beyond waits until `put` has taken what is before it. The first exception
// of a worker (or of `put`) stops every worker and is thrown here once they have all ended.
void writePartsInOrder(int parts, int workers, const PartWriterStart& start, const PieceSink& put,
    qsizetype waitingLimit = qsizetype(16) << 20);

} // namespace vesmor
