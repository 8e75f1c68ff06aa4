#pragma once

#include "themes/Theme.h"

#include <QColor>
#include <QPalette>

class QPainter;
class QRectF;
class QWidget;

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

// The least contrast ratios text must keep with its background: body text, and large or bold
// headline text and the outlines of controls.
constexpr double bodyTextContrast = 4.5;
constexpr double largeTextContrast = 3.0;
// Secondary text is a grey drawn small: at the screen's own pixels its thin strokes never reach
// their full ink, and the darkest pixel of a glyph reads about half a step under the colour it
// was drawn in. The grey is held that far above the body ratio, so that what is seen still reaches it.
constexpr double secondaryTextContrast = bodyTextContrast + 0.5;

// What a translucent colour looks like over an opaque one: the ground that a tint or wash
// painted over `background` gives the text drawn on it.
QColor over(const QColor& ink, const QColor& background);
// The contrast ratio of two colours as the accessibility guidelines define it, from 1 to 21;
// a translucent `ink` counts as it shows over `background`.
double contrast(const QColor& ink, const QColor& background);
// `ink` as it shows over `background`, made just dark or light enough (its hue kept) to reach
// `ratio` against it. Theme colours are chosen for charts and fills; text drawn in them goes
// through here so that it stays readable in every theme.
QColor readable(const QColor& ink, const QColor& background, double ratio = bodyTextContrast);
// `ink` made readable on both the window and the list backgrounds of `palette`.
QColor readableText(const QColor& ink, const QPalette& palette, double ratio = bodyTextContrast);
// Secondary text made readable on the palette's window and field at secondaryTextContrast; on a
// mid-tone ground that leaves no room for the margin, at the body ratio instead.
QColor readableSecondary(const QColor& ink, const QPalette& palette);

// A filled shape with text on it: a selected row, a prominent button.
struct Plate {
    QColor fill;
    QColor ink;
};
// The plate for a fill colour: white text where the fill is dark enough to carry it after at
// most a slight deepening, else near-black; the fill then moved just enough for the text to
// read. A theme's accent is chosen as a colour, not as a background for text.
Plate plate(const QColor& fill);

// The colour of the keyboard focus ring on a background of `palette`: the accent when it
// stands out from the window, else the text colour.
QColor focusRing(const QPalette& palette);
// Draws the focus ring just inside `rect`; the painted controls of the program call it while
// they show their keyboard focus.
void drawFocusRing(QPainter& painter, const QRectF& rect, const QPalette& palette, qreal radius = 6);
// A control shows its focus once the keyboard has moved it (Tab, a shortcut), as the desktop's
// own controls do; a click gives the focus without a ring.
bool showsFocus(const QWidget* widget);

} // namespace vesmor::ThemePaint
