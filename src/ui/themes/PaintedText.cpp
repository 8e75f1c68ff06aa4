/*
 * Takes the theme's secondary colour and adjusts it for readability against the same palette.
 */
#include "themes/PaintedText.h"

#include "themes/ThemePaint.h"

namespace vesmor::PaintedText {

QColor secondaryInk(const Theme& theme, const QPalette& palette)
{
    return ThemePaint::readableSecondary(ThemePaint::secondaryText(theme, palette), palette);
}

} // namespace vesmor::PaintedText
