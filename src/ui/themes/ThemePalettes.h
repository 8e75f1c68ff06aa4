#pragma once

#include "themes/Theme.h"

#include <QColor>
#include <QPalette>

// The widget palettes a theme gives the application.
namespace vesmor::ThemePalettes {

// Light and dark palettes of the program's own, for a theme whose appearance differs from
// the desktop's.
QPalette standardLight();
QPalette standardDark();

// The palette every widget draws with under `theme`: the desktop's palette when the theme's
// appearance agrees with it (or follows it), else the program's own light or dark one; then
// the accent as highlight and link colour and the surface tint mixed into the backgrounds.
QPalette themed(const Theme& theme, const QPalette& system);

// Light text and controls on a coloured background (sidebar and header banners).
QPalette onColor(const QPalette& base, const QColor& background, const QColor& accent);

// `base` with `over` laid on top at `opacity`.
QColor mix(const QColor& base, const QColor& over, double opacity);

} // namespace vesmor::ThemePalettes
