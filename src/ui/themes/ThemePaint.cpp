#include "themes/ThemePaint.h"

#include "themes/ReportPalette.h"
#include "themes/ThemeEditor.h"

namespace vesmor::ThemePaint {

namespace {

QColor orFallback(const std::optional<ThemeColor>& set, const QColor& fallback)
{
    return set ? color(*set) : fallback;
}

// The desktop colours the program falls back to.
const QColor systemOrange = QColor::fromRgbF(1.0f, 0.584f, 0.0f);
const QColor systemGreen = QColor::fromRgbF(0.204f, 0.78f, 0.349f);
const QColor systemRed = QColor::fromRgbF(1.0f, 0.231f, 0.188f);
const QColor systemBlue = QColor::fromRgbF(0.0f, 0.478f, 1.0f);
const QColor systemPurple = QColor::fromRgbF(0.686f, 0.322f, 0.871f);

} // namespace

QColor color(const ThemeColor& color, double opacity)
{
    // Extended sRGB keeps components outside 0 to 1 as the record holds them.
    return QColor::fromRgbF(float(color.r), float(color.g), float(color.b), float(opacity));
}

ThemeColor themeColor(const QColor& picked)
{
    if (!picked.isValid())
        return {0.5, 0.5, 0.5};
    const QColor rgb = picked.spec() == QColor::ExtendedRgb ? picked : picked.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF()};
}

QColor accent(const Theme& theme, const QPalette& palette)
{
    return orFallback(theme.accent, palette.color(QPalette::Active, QPalette::Highlight));
}

QColor selection(const Theme& theme)
{
    return orFallback(theme.selection, systemOrange);
}

QColor positive(const Theme& theme)
{
    return orFallback(theme.positive, systemGreen);
}

QColor negative(const Theme& theme)
{
    return orFallback(theme.negative, systemRed);
}

QColor info(const Theme& theme)
{
    return orFallback(theme.info, systemBlue);
}

QColor warning(const Theme& theme)
{
    return orFallback(theme.warning, systemOrange);
}

QColor amount(const Theme& theme, qint64 cents, const QPalette& palette)
{
    if (cents < 0)
        return negative(theme);
    if (cents > 0)
        return positive(theme);
    return palette.color(QPalette::WindowText);
}

QColor secondaryText(const Theme& theme, const QPalette& palette)
{
    QColor text = palette.color(QPalette::WindowText);
    text.setAlphaF(theme.strongSecondaryText ? 0.8f : (isDark(palette) ? 0.55f : 0.5f));
    return text;
}

QColor paletteColor(int index)
{
    return color(ReportPalette::color(index));
}

QColor platformColor(ThemeEditor::PlatformColor kind, const QPalette& palette)
{
    using Kind = ThemeEditor::PlatformColor;
    switch (kind) {
    case Kind::accent:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case Kind::orange:
        return systemOrange;
    case Kind::green:
        return systemGreen;
    case Kind::red:
        return systemRed;
    case Kind::blue:
        return systemBlue;
    case Kind::purple:
        return systemPurple;
    }
    return systemOrange;
}

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace vesmor::ThemePaint
