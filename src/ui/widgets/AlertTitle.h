#pragma once

class QMessageBox;

namespace vesmor {

// Widens `box` so that its window title, which repeats the question, shows whole in the title
// bar instead of being cut in the middle (up to a sensible width).
void fitTitle(QMessageBox* box);

} // namespace vesmor
