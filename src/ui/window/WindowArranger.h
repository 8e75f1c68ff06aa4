#pragma once

#include <QList>
#include <QRect>

namespace vesmor::WindowArranger {

enum class Layout { sideBySide, stacked };

// The frames that tile windows with the given frames over `area` (a screen's free part): the
// windows in the order of their left edges (side by side) or top edges (stacked), ties in the
// given order, each an equal whole share of the width or height without gaps. The remainder
// of the division stays free at the right or the bottom. Answered in the order of `frames`.
QList<QRect> arrangedFrames(Layout layout, const QRect& area, const QList<QRect>& frames);

// Tiles the main windows on screen on the screen of the active one; fewer than two windows
// stay as they are.
void arrange(Layout layout);

} // namespace vesmor::WindowArranger
