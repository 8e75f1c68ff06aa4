#pragma once

namespace vesmor {
class Database;
}

namespace vesmor::test {

// A household's books for looking at the main window: about thirty accounts of every group,
// with a few thousand transactions over two years, valuations of the investments and one
// account hidden from lists. The same every time.
void writeSampleBook(Database& db);

} // namespace vesmor::test
