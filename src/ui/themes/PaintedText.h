#pragma once

#include <QColor>
#include <QPalette>

namespace vesmor {

struct Theme;

// Colours of text that views paint themselves (list rows, chart labels, report cells), which
// the text roles of labels do not reach.
namespace PaintedText {

// Secondary text made readable on the window and the lists of `palette`; the plain secondary
// colour stays for fills and rules.
QColor secondaryInk(const Theme& theme, const QPalette& palette);

} // namespace PaintedText

} // namespace vesmor
