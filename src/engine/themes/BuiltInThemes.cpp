/*
 * Builds the ready-made themes and hands them out by reference. A colour family is a light and a
 * dark theme that familyTheme makes from three colours of their own and a shared palette, rotated
 * to the family's starting entry. The high-contrast themes have palettes of their own, and the
 * standard theme sets little more than its id and name. The themes live in function-local statics,
 * built on first use, and builtIns gathers them in a fixed order whose first entry standard()
 * relies on. The ids matter too, as Theme::pair matches a light theme with its dark one by the
 * "-dark" ending.
 */
#include "themes/Theme.h"

#include <array>

namespace vesmor {

namespace {

using Palette = std::array<ThemeColor, 12>;

// The twelve colours every colour family shares; each family starts at its own entry so that
// its charts and category pills lead with a different colour.
const Palette lightPalette {{
    {0.1, 0.7, 0.45},
    {0.2, 0.5, 0.95},
    {0.6, 0.35, 0.85},
    {0.97, 0.58, 0.15},
    {0.1, 0.65, 0.75},
    {0.9, 0.3, 0.5},
    {0.88, 0.28, 0.3},
    {0.92, 0.75, 0.15},
    {0.35, 0.38, 0.8},
    {0.5, 0.75, 0.2},
    {0.95, 0.45, 0.35},
    {0.55, 0.58, 0.65},
}};

// Lighter versions of the light palette's colours in the same order. Both themes of a family pass
// the same start, so a chart series keeps its hue between light and dark only while the two lists
// stay aligned.
const Palette darkPalette {{
    {0.3, 0.85, 0.55},
    {0.4, 0.65, 1.0},
    {0.75, 0.55, 1.0},
    {1.0, 0.68, 0.3},
    {0.25, 0.8, 0.88},
    {1.0, 0.45, 0.65},
    {1.0, 0.45, 0.45},
    {1.0, 0.85, 0.35},
    {0.55, 0.58, 1.0},
    {0.65, 0.88, 0.35},
    {1.0, 0.6, 0.5},
    {0.7, 0.73, 0.8},
}};

// Has an order of its own, unlike the family palettes, but lines up entry by entry with the dark
// high-contrast list below. A colour moved in one must move in the other.
const Palette highContrastLightPalette {{
    {0.0, 0.3, 0.65},
    {0.75, 0.3, 0.0},
    {0.0, 0.5, 0.35},
    {0.7, 0.25, 0.55},
    {0.55, 0.45, 0.0},
    {0.2, 0.55, 0.85},
    {0.85, 0.5, 0.0},
    {0.3, 0.3, 0.3},
    {0.45, 0.1, 0.7},
    {0.6, 0.0, 0.1},
    {0.0, 0.45, 0.5},
    {0.4, 0.55, 0.0},
}};

const Palette highContrastDarkPalette {{
    {0.4, 0.7, 1.0},
    {1.0, 0.62, 0.25},
    {0.35, 0.9, 0.65},
    {1.0, 0.55, 0.85},
    {1.0, 0.92, 0.35},
    {0.6, 0.85, 1.0},
    {1.0, 0.75, 0.4},
    {0.85, 0.85, 0.85},
    {0.75, 0.55, 1.0},
    {1.0, 0.45, 0.45},
    {0.3, 0.9, 0.9},
    {0.75, 0.95, 0.35},
}};

// Starts the palette at entry `start` and wraps round, so all twelve colours stay in the list.
// With start 4, k = 0 takes entry 4, k = 7 takes entry 11 and k = 8 takes entry 12 % 12 = 0. The
// start must not be negative: the sum turns unsigned before the %, which would pick the wrong
// entry.
QList<ThemeColor> rotated(const Palette& palette, int start)
{
    QList<ThemeColor> colors;
    for (int k = 0; k < int(palette.size()); ++k)
        colors.append(palette[(k + start) % palette.size()]);
    return colors;
}

// Turns a fixed array into the list type that Theme holds, with the order unchanged.
QList<ThemeColor> listOf(const Palette& palette)
{
    return rotated(palette, 0);
}

// What sets a family's theme apart besides its palette start. The themes below fill it by
// position, so the order of the fields matters.
struct FamilyColors {
    ThemeColor accent;
    ThemeColor sidebar;
    ThemeColor header;
};

// Everything not taken from `colors` depends only on `dark`, so status colours such as positive
// and negative are the same in every family, and a change here reaches all ten family themes.
Theme familyTheme(
    const QString& id, const QString& name, bool dark, int paletteStart, const FamilyColors& colors)
{
    Theme theme;
    theme.id = id;
    theme.name = name;
    theme.builtIn = true;
    theme.appearance = dark ? QStringLiteral("dark") : QStringLiteral("light");
    theme.accent = colors.accent;
    // The selection shares the accent's colour; its strength, higher in dark themes, is what sets
    // it apart.
    theme.selection = colors.accent;
    theme.selectionStrength = dark ? 0.28 : 0.16;
    theme.positive = dark ? ThemeColor {0.35, 0.85, 0.55} : ThemeColor {0.06, 0.62, 0.34};
    theme.negative = dark ? ThemeColor {1.0, 0.45, 0.48} : ThemeColor {0.84, 0.14, 0.2};
    theme.info = dark ? ThemeColor {0.45, 0.7, 1.0} : ThemeColor {0.16, 0.45, 0.92};
    theme.warning = dark ? ThemeColor {1.0, 0.7, 0.3} : ThemeColor {0.9, 0.52, 0.06};
    theme.palette = rotated(dark ? darkPalette : lightPalette, paletteStart);
    // Only a dark theme tints its surfaces with the accent. A light one keeps the surfaceTint of a
    // fresh Theme, though the strength is set for both.
    if (dark)
        theme.surfaceTint = colors.accent;
    theme.surfaceTintStrength = 0.06;
    theme.strongSecondaryText = false;
    theme.sidebarColor = colors.sidebar;
    theme.headerColor = colors.header;
    theme.categoryPills = true;
    theme.summaryCards = true;
    return theme;
}

// Sets only what identifies the theme; all else keeps the defaults of Theme.
Theme makeStandard()
{
    Theme theme;
    theme.id = QStringLiteral("standard");
    theme.name = QStringLiteral("Standard");
    theme.builtIn = true;
    return theme;
}

Theme highContrast(bool dark)
{
    Theme theme;
    // The two ids may differ only by "-dark", or Theme::pair would not find them as a pair.
    theme.id = dark ? QStringLiteral("high-contrast-dark") : QStringLiteral("high-contrast");
    theme.name = dark ? QStringLiteral("High Contrast — Dark") : QStringLiteral("High Contrast — Light");
    theme.builtIn = true;
    theme.appearance = dark ? QStringLiteral("dark") : QStringLiteral("light");
    theme.accent = dark ? ThemeColor {0.45, 0.75, 1.0} : ThemeColor {0.0, 0.2, 0.8};
    theme.selection = theme.accent;
    theme.selectionStrength = dark ? 0.3 : 0.22;
    theme.positive = dark ? ThemeColor {0.35, 1.0, 0.5} : ThemeColor {0.0, 0.4, 0.08};
    theme.negative = dark ? ThemeColor {1.0, 0.45, 0.45} : ThemeColor {0.7, 0.0, 0.0};
    theme.info = dark ? ThemeColor {0.55, 0.78, 1.0} : ThemeColor {0.0, 0.2, 0.8};
    theme.warning = dark ? ThemeColor {1.0, 0.75, 0.3} : ThemeColor {0.6, 0.28, 0.0};
    theme.palette = listOf(dark ? highContrastDarkPalette : highContrastLightPalette);
    theme.surfaceTintStrength = 0.05;
    theme.strongSecondaryText = true;
    theme.sidebarColor = dark ? ThemeColor {0.0, 0.0, 0.0} : ThemeColor {0.04, 0.04, 0.08};
    theme.headerColor = dark ? ThemeColor {0.0, 0.22, 0.65} : ThemeColor {0.0, 0.1, 0.45};
    theme.categoryPills = true;
    theme.summaryCards = true;
    return theme;
}

} // namespace

const Theme& Theme::navy()
{
    // Start 0 leaves the palette unrotated, so the charts lead with its first entry, a green. The
    // braces hold accent, sidebar and header, in that order.
    static const Theme theme = familyTheme(QStringLiteral("navy"), QStringLiteral("Navy — Light"), false, 0,
        {{0.24, 0.34, 0.86}, {0.13, 0.14, 0.34}, {0.12, 0.21, 0.46}});
    return theme;
}

const Theme& Theme::navyDark()
{
    static const Theme theme = familyTheme(QStringLiteral("navy-dark"), QStringLiteral("Navy — Dark"), true,
        0, {{0.45, 0.58, 1.0}, {0.07, 0.08, 0.2}, {0.16, 0.26, 0.62}});
    return theme;
}

const Theme& Theme::forest()
{
    // Start 4 leads with the teal {0.1, 0.65, 0.75}.
    static const Theme theme = familyTheme(QStringLiteral("forest"), QStringLiteral("Forest — Light"), false,
        4, {{0.08, 0.55, 0.35}, {0.07, 0.2, 0.17}, {0.07, 0.33, 0.25}});
    return theme;
}

const Theme& Theme::forestDark()
{
    static const Theme theme = familyTheme(QStringLiteral("forest-dark"), QStringLiteral("Forest — Dark"),
        true, 4, {{0.35, 0.85, 0.55}, {0.04, 0.12, 0.1}, {0.1, 0.42, 0.32}});
    return theme;
}

const Theme& Theme::plum()
{
    // Start 2 leads with the purple {0.6, 0.35, 0.85}, close to this accent.
    static const Theme theme = familyTheme(QStringLiteral("plum"), QStringLiteral("Plum — Light"), false, 2,
        {{0.55, 0.25, 0.8}, {0.2, 0.1, 0.33}, {0.3, 0.14, 0.5}});
    return theme;
}

const Theme& Theme::plumDark()
{
    // The accent equals entry 2 of the dark palette, so the first chart colour matches it exactly.
    static const Theme theme = familyTheme(QStringLiteral("plum-dark"), QStringLiteral("Plum — Dark"), true,
        2, {{0.75, 0.55, 1.0}, {0.12, 0.06, 0.22}, {0.4, 0.2, 0.65}});
    return theme;
}

const Theme& Theme::ember()
{
    // Start 3 leads with the orange {0.97, 0.58, 0.15}.
    static const Theme theme = familyTheme(QStringLiteral("ember"), QStringLiteral("Ember — Light"), false, 3,
        {{0.85, 0.38, 0.12}, {0.28, 0.13, 0.12}, {0.5, 0.18, 0.1}});
    return theme;
}

const Theme& Theme::emberDark()
{
    static const Theme theme = familyTheme(QStringLiteral("ember-dark"), QStringLiteral("Ember — Dark"), true,
        3, {{1.0, 0.6, 0.3}, {0.17, 0.08, 0.07}, {0.6, 0.25, 0.12}});
    return theme;
}

const Theme& Theme::graphite()
{
    // Start 1 leads with the blue {0.2, 0.5, 0.95}.
    static const Theme theme = familyTheme(QStringLiteral("graphite"), QStringLiteral("Graphite — Light"),
        false, 1, {{0.25, 0.45, 0.75}, {0.16, 0.17, 0.2}, {0.22, 0.24, 0.28}});
    return theme;
}

const Theme& Theme::graphiteDark()
{
    static const Theme theme = familyTheme(QStringLiteral("graphite-dark"), QStringLiteral("Graphite — Dark"),
        true, 1, {{0.5, 0.7, 1.0}, {0.09, 0.1, 0.12}, {0.28, 0.3, 0.35}});
    return theme;
}

const QList<Theme>& Theme::builtIns()
{
    // The standard theme must stay first, because standard() returns the first entry. The other
    // entries can be looked up by id, as Theme::pair does.
    static const QList<Theme> themes {
        makeStandard(),
        navy(),
        navyDark(),
        forest(),
        forestDark(),
        plum(),
        plumDark(),
        ember(),
        emberDark(),
        graphite(),
        graphiteDark(),
        highContrast(false),
        highContrast(true),
    };
    return themes;
}

const Theme& Theme::standard()
{
    return builtIns().constFirst();
}

} // namespace vesmor
