#pragma once

#include <QPixmap>

// The picture on rows and in editors that carry an attached file: sheets of paper held by a
// blue clip, in its own colours in light and dark themes.
namespace vesmor::AttachmentIcon {

// The picture `width` logical pixels wide and 135/160 of that high, at `ratio` device pixels
// per logical pixel. Drawn once per size; an empty pixmap for a width of 0 or less.
QPixmap pixmap(int width, qreal ratio = 1.0);

} // namespace vesmor::AttachmentIcon
