#pragma once

#include "themes/Theme.h"

#include <QList>
#include <QString>

#include <optional>

// The controls of the theme editor without their widgets: which field of the working copy each
// one changes, its texts and bounds, and what turning a check box on or off stores. Every
// control writes the working copy at once; nothing is saved here.
namespace vesmor::ThemeEditor {

inline const QString namePlaceholder = QStringLiteral("Theme name");

// --- "Appearance": three segments and the values they store.
struct AppearanceChoice {
    QString label;
    QString value;

    bool operator==(const AppearanceChoice&) const = default;
};
inline const QString appearanceLabel = QStringLiteral("Appearance");
const QList<AppearanceChoice>& appearanceChoices(); // Match System, Light, Dark

// --- The four groups, in their order.
enum class Group { colors, layout, tint, chart };
QString groupTitle(Group group);

// --- Optional colour rows: a colour well and a check box that is on while the field is unset.
enum class ColorRole {
    accent,
    selection,
    positive,
    negative,
    info,
    warning,
    headerColor,
    sidebarColor,
    surfaceTint
};
// The desktop's own colour that stands in while a row is off, for the rows without a fixed one.
enum class PlatformColor { accent, orange, green, red, blue, purple };
struct ColorRow {
    ColorRole role;
    Group group;
    QString label;
    QString offLabel;
    // A fixed stand-in colour, or else the desktop's colour of that kind.
    std::optional<ThemeColor> fixedFallback;
    PlatformColor platformFallback = PlatformColor::accent;
};
// The nine rows in the order they are shown.
const QList<ColorRow>& colorRows();
const ColorRow& colorRow(ColorRole role);
std::optional<ThemeColor>& colorField(Theme& theme, ColorRole role);
const std::optional<ThemeColor>& colorField(const Theme& theme, ColorRole role);
// The check box's accessible label: the off label, " for " and the row's label.
QString offAccessibleLabel(const ColorRow& row);
// Turning the check box on clears the field; turning it off stores the stand-in colour that
// was showing (`fallback`: the fixed one, else the desktop's).
void setOff(Theme& theme, ColorRole role, bool off, const ThemeColor& fallback);

// --- Strength rows: a text, a continuous slider and a readout.
enum class Strength { selection, surfaceTint };
struct StrengthRow {
    Strength field;
    Group group;
    QString label;
    double minimum;
    double maximum;
    QString accessibleLabel;
};
const QList<StrengthRow>& strengthRows();
double& strengthField(Theme& theme, Strength field);
// The value times 100 with the fraction dropped, and "%": 0.29 reads "28%", as the slider's
// value is just below 29 in binary.
QString strengthReadout(double value);
// The window tint's strength row shows only while a tint colour is set.
bool showsStrength(const Theme& theme, Strength field);

// --- Check boxes bound to the theme's switches.
inline const QString strongSecondaryTextLabel = QStringLiteral("Darker secondary text (easier to read)");
inline const QString categoryPillsLabel = QStringLiteral("Colored category pills in the register");
inline const QString summaryCardsLabel = QStringLiteral("Balance cards above the register");

// --- "Chart and breakdown colors"
inline const QString standardChartColorsLabel = QStringLiteral("Use the standard chart colors");
// On while the theme has no palette of its own (an empty one counts as its own).
bool usesStandardChartColors(const Theme& theme);
// On clears the palette; off starts it from the standard twelve colours, not earlier edits.
void setUsesStandardChartColors(Theme& theme, bool on);
// "Chart color 1" for index 0.
QString chartColorLabel(int index);
// Replaces one entry; the grid never adds or removes entries.
void setChartColor(Theme& theme, int index, const ThemeColor& color);

} // namespace vesmor::ThemeEditor
