#pragma once

#include "themes/Theme.h"

#include <QColor>
#include <QPalette>

namespace vesmor::ThemeEditor {
enum class PlatformColor;
}

// Theme colours turned into display colours at the point of use, each with the fall-back the
// program draws when a theme leaves that colour unset.
namespace vesmor::ThemePaint {

// The sRGB display colour of a theme colour.
QColor color(const ThemeColor& color, double opacity = 1.0);
// The theme colour of a picked colour: its sRGB components without transparency; mid grey
// when the colour cannot be read.
ThemeColor themeColor(const QColor& picked);

// The desktop's own accent (the palette's highlight) when the theme sets none.
QColor accent(const Theme& theme, const QPalette& palette);
QColor selection(const Theme& theme);
QColor positive(const Theme& theme);
QColor negative(const Theme& theme);
QColor info(const Theme& theme);
QColor warning(const Theme& theme);

// The colour of an amount: payments in the negative colour, deposits in the positive one,
// zero in the ordinary text colour.
QColor amount(const Theme& theme, qint64 cents, const QPalette& palette);

// Secondary text: the primary text colour at 80 % with a strong-secondary theme, else the
// dimmer secondary colour of the palette's scheme.
QColor secondaryText(const Theme& theme, const QPalette& palette);

// Colour number `index` of the effective theme's chart palette.
QColor paletteColor(int index);

// The desktop's colour of a kind, as the theme editor offers it for a colour the theme leaves
// unset: the accent is the palette's highlight.
QColor platformColor(ThemeEditor::PlatformColor kind, const QPalette& palette);

// Whether a palette draws light text on a dark window.
bool isDark(const QPalette& palette);

} // namespace vesmor::ThemePaint
