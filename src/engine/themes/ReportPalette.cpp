/*
 * Holds the standard chart colours and picks colours by number from the theme in effect.
 */
#include "themes/ReportPalette.h"

#include "themes/ThemeStore.h"

namespace vesmor::ReportPalette {

const QList<ThemeColor>& defaultColors()
{
    static const QList<ThemeColor> colors {
        {0.18, 0.68, 0.36},
        {0.42, 0.45, 0.91},
        {0.78, 0.5, 0.93},
        {0.97, 0.6, 0.24},
        {0.16, 0.62, 0.86},
        {0.95, 0.37, 0.55},
        {0.3, 0.8, 0.8},
        {0.9, 0.85, 0.3},
        {0.55, 0.8, 0.3},
        {0.9, 0.45, 0.35},
        {0.35, 0.4, 0.7},
        {0.62, 0.62, 0.66},
    };
    return colors;
}

ThemeColor color(int index)
{
    const QList<ThemeColor> colors = ThemeStore::shared().effective().paletteColors();
    const qsizetype count = colors.size();
    // The second % brings a negative remainder back into range: with 12 colours, index 14 gives 2
    // and -1 gives 11.
    return colors.at(((index % count) + count) % count);
}

} // namespace vesmor::ReportPalette
