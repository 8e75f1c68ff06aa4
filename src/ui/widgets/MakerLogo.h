#pragma once

#include <QPixmap>
#include <QSize>

// The maker's logo, drawn rather than stored: a monogram over the maker's name, in a version
// for dark backgrounds (on the splash card's navy, as an opaque picture) and one for light
// ones (transparent, dark lettering).
namespace vesmor::MakerLogo {

// The shape of each version, width to height.
QSize aspect(bool dark);

// The logo fitted into `box` (keeping its shape) at `ratio` device pixels per logical pixel.
QPixmap picture(bool dark, const QSize& box, qreal ratio = 1.0);

} // namespace vesmor::MakerLogo
