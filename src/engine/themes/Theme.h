#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// One opaque colour of a theme, sRGB components from 0 to 1. Components outside that range
// are kept as they are and handed to the display colour unchanged.
struct ThemeColor {
    double r = 0;
    double g = 0;
    double b = 0;

    bool operator==(const ThemeColor&) const = default;

    QJsonObject toJson() const;
    // Nothing unless the value is an object with the three number keys "r", "g" and "b".
    static std::optional<ThemeColor> fromJson(const QJsonValue& value);
};

size_t qHash(const ThemeColor& color, size_t seed = 0) noexcept;

struct ThemePair;

// A named set of colours and switches that decides how every view is coloured. Unset
// colours stay unset in the record; each place that draws picks its own fall-back, so a
// theme saved again keeps leaving them to the system.
struct Theme {
    QString id;
    QString name;
    bool builtIn = false;
    // "light", "dark" or "system"; any other text acts like "system".
    QString appearance = QStringLiteral("system");
    std::optional<ThemeColor> accent;
    std::optional<ThemeColor> selection;
    double selectionStrength = 0.3;
    std::optional<ThemeColor> positive;
    std::optional<ThemeColor> negative;
    std::optional<ThemeColor> info;
    std::optional<ThemeColor> warning;
    // An empty palette differs from an unset one, though both draw with the default colours.
    std::optional<QList<ThemeColor>> palette;
    std::optional<ThemeColor> surfaceTint;
    double surfaceTintStrength = 0.05;
    bool strongSecondaryText = false;
    std::optional<ThemeColor> sidebarColor;
    std::optional<ThemeColor> headerColor;
    bool categoryPills = false;
    bool summaryCards = false;

    bool operator==(const Theme&) const = default;

    // Every non-optional key, and each optional one only when it is set (never null).
    QJsonObject toJson() const;
    // Nothing when "id" or "name" is missing, or when a present key holds a value of the
    // wrong type; absent and null keys take their defaults. Unknown keys are ignored.
    static std::optional<Theme> fromJson(const QJsonValue& value);

    // The theme's own palette when it has colours, else the standard chart colours; never empty.
    QList<ThemeColor> paletteColors() const;

    // The built-in light and dark members of the theme's family. Only built-in themes pair,
    // and only by id: the base id and the base id followed by "-dark".
    static std::optional<ThemePair> pair(const Theme& theme);

    // The thirteen built-in themes; the first is Standard, each family lists light before dark.
    static const QList<Theme>& builtIns();
    static const Theme& standard();

    static const Theme& navy();
    static const Theme& navyDark();
    static const Theme& forest();
    static const Theme& forestDark();
    static const Theme& plum();
    static const Theme& plumDark();
    static const Theme& ember();
    static const Theme& emberDark();
    static const Theme& graphite();
    static const Theme& graphiteDark();
};

size_t qHash(const Theme& theme, size_t seed = 0) noexcept;

// The light and dark built-in members of one theme family.
struct ThemePair {
    Theme light;
    Theme dark;
};

} // namespace vesmor
