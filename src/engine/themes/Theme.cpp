/*
 * Turns themes and their colours into JSON and back, hashes them and finds a theme's light and
 * dark counterparts. Theme::fromJson reads key by key through small helpers that throw Invalid on
 * a value of the wrong type, and it catches that itself, so callers get either a whole theme or
 * nothing. Optional colours are left out when writing and read back as unset, which keeps the two
 * directions in step. The keys are spelled out in both, so a new field must be added to each, and
 * to qHash if equality compares it.
 */
#include "themes/Theme.h"

#include "themes/ReportPalette.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace vesmor {

namespace {

// Reading stops at the first key of the wrong type; this carries that out of the helpers.
struct Invalid { };

// Keeps apart what a plain optional would blur: a missing or null key means the theme sets no such
// colour, while a value that is present but malformed rejects the whole theme.
std::optional<ThemeColor> optionalColor(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    std::optional<ThemeColor> color = ThemeColor::fromJson(value);
    if (!color)
        throw Invalid {};
    return color;
}

std::optional<QList<ThemeColor>> optionalPalette(const QJsonObject& object)
{
    const QJsonValue value = object.value(QLatin1String("palette"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray())
        throw Invalid {};
    // One bad entry rejects the theme instead of being skipped, since a skipped one would shift
    // every later colour to another position. An empty array is accepted and gives an empty
    // palette, which paletteColors treats like none.
    QList<ThemeColor> colors;
    for (const QJsonValue& item : value.toArray()) {
        std::optional<ThemeColor> color = ThemeColor::fromJson(item);
        if (!color)
            throw Invalid {};
        colors.append(*color);
    }
    return colors;
}

double number(const QJsonObject& object, const QString& key, double fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    // isDouble() is true for any JSON number, so a whole number such as 1 is accepted as well.
    if (!value.isDouble())
        throw Invalid {};
    return value.toDouble();
}

bool flag(const QJsonObject& object, const QString& key, bool fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isBool())
        throw Invalid {};
    return value.toBool();
}

// Without a fallback the key is required, and a missing or null one is invalid. A value of another
// type is invalid even when there is a fallback.
QString text(const QJsonObject& object, const QString& key, const std::optional<QString>& fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    if ((value.isUndefined() || value.isNull()) && fallback)
        return *fallback;
    throw Invalid {};
}

// An unset colour writes no key at all, which optionalColor reads back as unset.
void putColor(QJsonObject& object, const QString& key, const std::optional<ThemeColor>& color)
{
    if (color)
        object.insert(key, color->toJson());
}

// Mixes in whether there is a value before the value itself, so that an unset field also leaves
// its mark on the hash and shifting a colour from one optional field to the next changes the
// result.
template<class T> size_t hashOptional(size_t seed, const std::optional<T>& value)
{
    seed = qHashMulti(seed, value.has_value());
    return value ? qHash(*value, seed) : seed;
}

} // namespace

QJsonObject ThemeColor::toJson() const
{
    return QJsonObject {{QStringLiteral("r"), r}, {QStringLiteral("g"), g}, {QStringLiteral("b"), b}};
}

std::optional<ThemeColor> ThemeColor::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue r = object.value(QLatin1String("r"));
    const QJsonValue g = object.value(QLatin1String("g"));
    const QJsonValue b = object.value(QLatin1String("b"));
    // All three components must be numbers. A missing one reads as undefined, which is not a
    // double, so a partial colour is refused rather than filled in with zeros.
    if (!r.isDouble() || !g.isDouble() || !b.isDouble())
        return std::nullopt;
    return ThemeColor {r.toDouble(), g.toDouble(), b.toDouble()};
}

size_t qHash(const ThemeColor& color, size_t seed) noexcept
{
    return qHashMulti(seed, color.r, color.g, color.b);
}

QJsonObject Theme::toJson() const
{
    // The plain fields are written even when they hold their defaults; only the optional ones
    // below can be absent.
    QJsonObject object {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("builtIn"), builtIn},
        {QStringLiteral("appearance"), appearance},
        {QStringLiteral("selectionStrength"), selectionStrength},
        {QStringLiteral("surfaceTintStrength"), surfaceTintStrength},
        {QStringLiteral("strongSecondaryText"), strongSecondaryText},
        {QStringLiteral("categoryPills"), categoryPills},
        {QStringLiteral("summaryCards"), summaryCards},
    };
    putColor(object, QStringLiteral("accent"), accent);
    putColor(object, QStringLiteral("selection"), selection);
    putColor(object, QStringLiteral("positive"), positive);
    putColor(object, QStringLiteral("negative"), negative);
    putColor(object, QStringLiteral("info"), info);
    putColor(object, QStringLiteral("warning"), warning);
    if (palette) {
        QJsonArray colors;
        for (const ThemeColor& color : *palette)
            colors.append(color.toJson());
        object.insert(QStringLiteral("palette"), colors);
    }
    putColor(object, QStringLiteral("surfaceTint"), surfaceTint);
    putColor(object, QStringLiteral("sidebarColor"), sidebarColor);
    putColor(object, QStringLiteral("headerColor"), headerColor);
    return object;
}

std::optional<Theme> Theme::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    try {
        Theme theme;
        // Only the id and the name are required. Each other key has a fallback or may stay unset,
        // so {"id": "a", "name": "A"} is already a complete theme.
        theme.id = text(object, QStringLiteral("id"), std::nullopt);
        theme.name = text(object, QStringLiteral("name"), std::nullopt);
        theme.builtIn = flag(object, QStringLiteral("builtIn"), false);
        theme.appearance = text(object, QStringLiteral("appearance"), QStringLiteral("system"));
        theme.accent = optionalColor(object, QStringLiteral("accent"));
        theme.selection = optionalColor(object, QStringLiteral("selection"));
        theme.selectionStrength = number(object, QStringLiteral("selectionStrength"), 0.3);
        theme.positive = optionalColor(object, QStringLiteral("positive"));
        theme.negative = optionalColor(object, QStringLiteral("negative"));
        theme.info = optionalColor(object, QStringLiteral("info"));
        theme.warning = optionalColor(object, QStringLiteral("warning"));
        theme.palette = optionalPalette(object);
        theme.surfaceTint = optionalColor(object, QStringLiteral("surfaceTint"));
        theme.surfaceTintStrength = number(object, QStringLiteral("surfaceTintStrength"), 0.05);
        theme.strongSecondaryText = flag(object, QStringLiteral("strongSecondaryText"), false);
        theme.sidebarColor = optionalColor(object, QStringLiteral("sidebarColor"));
        theme.headerColor = optionalColor(object, QStringLiteral("headerColor"));
        theme.categoryPills = flag(object, QStringLiteral("categoryPills"), false);
        theme.summaryCards = flag(object, QStringLiteral("summaryCards"), false);
        return theme;
    } catch (const Invalid&) {
        return std::nullopt;
    }
}

QList<ThemeColor> Theme::paletteColors() const
{
    // The result has at least one colour, as an unset or empty palette gives way to the twelve
    // standard ones. The pill and chart code relies on this when it takes a remainder by the
    // list's size.
    if (palette && !palette->isEmpty())
        return *palette;
    return ReportPalette::defaultColors();
}

// Works from either side: "forest" and "forest-dark" both reduce to the base "forest", then both
// ids are looked up among the built-in themes. "standard" has no "standard-dark" beside it, so it
// yields nothing, as does a theme that is not built in.
std::optional<ThemePair> Theme::pair(const Theme& theme)
{
    if (!theme.builtIn)
        return std::nullopt;
    static const QString darkSuffix = QStringLiteral("-dark");
    QString base = theme.id;
    if (base.endsWith(darkSuffix))
        base.chop(darkSuffix.size());
    // These point into the static list that builtIns() returns, so they stay valid after the loop.
    const Theme* light = nullptr;
    const Theme* dark = nullptr;
    for (const Theme& candidate : builtIns()) {
        if (!light && candidate.id == base)
            light = &candidate;
        if (!dark && candidate.id == base + darkSuffix)
            dark = &candidate;
    }
    if (!light || !dark)
        return std::nullopt;
    return ThemePair {*light, *dark};
}

// Equal themes must hash alike, so a field mixed in here must also take part in the equality
// comparison. The seed passes through each step in turn, which makes the order of the fields
// count.
size_t qHash(const Theme& theme, size_t seed) noexcept
{
    seed = qHashMulti(seed, theme.id, theme.name, theme.builtIn, theme.appearance);
    seed = hashOptional(seed, theme.accent);
    seed = hashOptional(seed, theme.selection);
    seed = qHashMulti(seed, theme.selectionStrength);
    seed = hashOptional(seed, theme.positive);
    seed = hashOptional(seed, theme.negative);
    seed = hashOptional(seed, theme.info);
    seed = hashOptional(seed, theme.warning);
    // Hashing the presence first tells an unset palette from an empty one, for which the range
    // alone would add no colours.
    seed = qHashMulti(seed, theme.palette.has_value());
    if (theme.palette)
        seed = qHashRange(theme.palette->cbegin(), theme.palette->cend(), seed);
    seed = hashOptional(seed, theme.surfaceTint);
    seed = qHashMulti(seed, theme.surfaceTintStrength, theme.strongSecondaryText);
    seed = hashOptional(seed, theme.sidebarColor);
    seed = hashOptional(seed, theme.headerColor);
    return qHashMulti(seed, theme.categoryPills, theme.summaryCards);
}

} // namespace vesmor
