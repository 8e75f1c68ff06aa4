/*
 * Ties the controls of a theme form to the fields of a Theme and holds the texts, groups and
 * bounds they show. Row tables name a role, and colorField or strengthField turns that role into a
 * reference into the caller's Theme, so a write through it changes the theme at once. Apart from
 * constant tables built on first use, no state is kept here. Unset colours and an unset palette
 * mean the standard look, and the check-box functions switch between unset and a concrete starting
 * value.
 */
#include "themes/ThemeEditor.h"

#include "themes/ReportPalette.h"

#include <cmath>

namespace vesmor::ThemeEditor {

const QList<AppearanceChoice>& appearanceChoices()
{
    // The labels may be reworded freely, but the values are what a saved theme holds in its
    // appearance field.
    static const QList<AppearanceChoice> choices {{QStringLiteral("Match System"), QStringLiteral("system")},
        {QStringLiteral("Light"), QStringLiteral("light")}, {QStringLiteral("Dark"), QStringLiteral("dark")}};
    return choices;
}

QString groupTitle(Group group)
{
    switch (group) {
    case Group::colors:
        return QStringLiteral("Colors");
    case Group::layout:
        return QStringLiteral("Layout and style");
    case Group::tint:
        return QStringLiteral("Window tint");
    case Group::chart:
        return QStringLiteral("Chart and breakdown colors");
    }
    // Reached only by a value outside the enumeration. Without a default label, compilers can warn
    // when a new group has no title.
    return {};
}

const QList<ColorRow>& colorRows()
{
    const QString standard = QStringLiteral("Standard color");
    static const QList<ColorRow> rows {
        {ColorRole::accent, Group::colors, QStringLiteral("Accent (focus outlines, highlights)"), standard,
            std::nullopt, PlatformColor::accent},
        {ColorRole::selection, Group::colors, QStringLiteral("Selected row"), standard, std::nullopt,
            PlatformColor::orange},
        {ColorRole::positive, Group::colors, QStringLiteral("Deposits and gains"), standard, std::nullopt,
            PlatformColor::green},
        {ColorRole::negative, Group::colors, QStringLiteral("Payments and losses, errors"), standard,
            std::nullopt, PlatformColor::red},
        {ColorRole::info, Group::colors, QStringLiteral("Reconciled marker"), standard, std::nullopt,
            PlatformColor::blue},
        {ColorRole::warning, Group::colors, QStringLiteral("Cautions"), standard, std::nullopt,
            PlatformColor::orange},
        {ColorRole::headerColor, Group::layout, QStringLiteral("Account header banner"),
            QStringLiteral("None"), ThemeColor {0.12, 0.21, 0.46}},
        {ColorRole::sidebarColor, Group::layout, QStringLiteral("Dark sidebar"), QStringLiteral("Standard"),
            ThemeColor {0.13, 0.14, 0.34}},
        {ColorRole::surfaceTint, Group::tint, QStringLiteral("Tint color"), QStringLiteral("None"),
            std::nullopt, PlatformColor::purple},
    };
    return rows;
}

const ColorRow& colorRow(ColorRole role)
{
    for (const ColorRow& row : colorRows()) {
        if (row.role == role)
            return row;
    }
    // A role without a row gets the accent row, so the returned reference is bound to something. A
    // new role needs its own entry above.
    return colorRows().front();
}

// Returns the optional itself, not its colour, so callers can clear it as well as set it. The
// reference lives as long as the theme.
std::optional<ThemeColor>& colorField(Theme& theme, ColorRole role)
{
    switch (role) {
    case ColorRole::accent:
        return theme.accent;
    case ColorRole::selection:
        return theme.selection;
    case ColorRole::positive:
        return theme.positive;
    case ColorRole::negative:
        return theme.negative;
    case ColorRole::info:
        return theme.info;
    case ColorRole::warning:
        return theme.warning;
    case ColorRole::headerColor:
        return theme.headerColor;
    case ColorRole::sidebarColor:
        return theme.sidebarColor;
    case ColorRole::surfaceTint:
        return theme.surfaceTint;
    }
    return theme.accent;
}

const std::optional<ThemeColor>& colorField(const Theme& theme, ColorRole role)
{
    // Lets both overloads share one switch. The other one only picks a member, and the result
    // leaves here as const again.
    return colorField(const_cast<Theme&>(theme), role);
}

QString offAccessibleLabel(const ColorRow& row)
{
    return row.offLabel + QStringLiteral(" for ") + row.label;
}

void setOff(Theme& theme, ColorRole role, bool off, const ThemeColor& fallback)
{
    // Storing the fallback replaces a colour that is already set. The explicit optional is needed
    // because nullopt and ThemeColor have no common type.
    colorField(theme, role) = off ? std::nullopt : std::optional<ThemeColor>(fallback);
}

const QList<StrengthRow>& strengthRows()
{
    // The bounds are for the slider only; strengthField does not clamp, so a loaded theme can hold
    // a value outside them.
    static const QList<StrengthRow> rows {
        {Strength::selection, Group::colors, QStringLiteral("Selected-row strength"), 0.1, 0.8,
            QStringLiteral("Selected-row strength")},
        {Strength::surfaceTint, Group::tint, QStringLiteral("Strength"), 0.01, 0.15,
            QStringLiteral("Window tint strength")},
    };
    return rows;
}

double& strengthField(Theme& theme, Strength field)
{
    return field == Strength::selection ? theme.selectionStrength : theme.surfaceTintStrength;
}

QString strengthReadout(double value)
{
    return QString::number(static_cast<long long>(std::trunc(value * 100))) + QLatin1Char('%');
}

bool showsStrength(const Theme& theme, Strength field)
{
    return field == Strength::selection || theme.surfaceTint.has_value();
}

bool usesStandardChartColors(const Theme& theme)
{
    return !theme.palette.has_value();
}

void setUsesStandardChartColors(Theme& theme, bool on)
{
    if (on)
        theme.palette.reset();
    else
        theme.palette = ReportPalette::defaultColors();
}

QString chartColorLabel(int index)
{
    return QStringLiteral("Chart color ") + QString::number(index + 1);
}

void setChartColor(Theme& theme, int index, const ThemeColor& color)
{
    // The palette is tested first because its size is read through it. With twelve colours the
    // last valid index is 11, labelled "Chart color 12".
    if (!theme.palette || index < 0 || index >= theme.palette->size())
        return;
    (*theme.palette)[index] = color;
}

} // namespace vesmor::ThemeEditor
