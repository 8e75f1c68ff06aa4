#pragma once

#include <QFont>

namespace vesmor::Figures {

// Whether the ten digits of `font` are all of one width, so that figures set in it line up
// digit under digit.
bool hasEqualDigits(const QFont& font);

// The font for figures in lists and fields, at the size and weight of `base`. Qt 6.4 has no
// call that turns on a font's tabular figures, so the font is chosen by what it draws: `base`
// itself when its digits are of one width (DejaVu Sans, the desktop's usual font, is), else the
// first installed family of a short list whose digits are, else the desktop's fixed-width font.
QFont font(const QFont& base);

} // namespace vesmor::Figures
