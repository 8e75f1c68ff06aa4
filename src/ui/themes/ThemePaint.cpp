#include "themes/ThemePaint.h"

#include "themes/ReportPalette.h"
#include "themes/ThemeEditor.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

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

double linear(double component)
{
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor opaque(const QColor& color)
{
    QColor rgb = color.toRgb();
    rgb.setAlphaF(1.0f);
    return rgb;
}

QColor towards(const QColor& from, const QColor& to, double share)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
        float(a.greenF() + (b.greenF() - a.greenF()) * share),
        float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

double ratioOf(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const QColor nearBlack = QColor(20, 20, 22);

} // namespace

QColor over(const QColor& ink, const QColor& background)
{
    return towards(opaque(background), opaque(ink), ink.toRgb().alphaF());
}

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

double contrast(const QColor& ink, const QColor& background)
{
    return ratioOf(over(ink, background), opaque(background));
}

QColor readable(const QColor& ink, const QColor& background, double wanted)
{
    // A translucent ink is blended by the painter, and a tinted ground is itself a blend: both
    // round to the screen's 8 bits, which can take a colour found just at the ratio a hair under
    // it (a dark theme's secondary grey read 4.497:1). The ink is held a little above the ratio.
    constexpr double paintRoom = 0.04;
    const double ratio = wanted + paintRoom;
    const QColor ground = opaque(background);
    if (contrast(ink, ground) >= ratio)
        return ink;
    // Moves the shown colour towards black or white, whichever the background leaves more room
    // for, by the least share that reaches the ratio.
    const QColor shown = over(ink, ground);
    const QColor end
        = ratioOf(Qt::black, ground) >= ratioOf(Qt::white, ground) ? QColor(Qt::black) : QColor(Qt::white);
    double low = 0;
    double high = 1;
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2;
        if (ratioOf(towards(shown, end, middle), ground) >= ratio)
            high = middle;
        else
            low = middle;
    }
    // The screen holds 8 bits a channel, and rounding to them can take a colour found just at the
    // ratio back under it (#777777 on white reads 4.48:1): the rounded colour is the answer, moved
    // a step further while it falls short.
    const auto painted = [&](double share) { return QColor::fromRgb(towards(shown, end, share).rgb()); };
    QColor result = painted(high);
    for (double share = high; ratioOf(result, ground) < ratio && share < 1;) {
        share = std::min(1.0, share + 1.0 / 255);
        result = painted(share);
    }
    return result;
}

QColor readableText(const QColor& ink, const QPalette& palette, double ratio)
{
    const QColor onWindow = readable(ink, palette.color(QPalette::Active, QPalette::Window), ratio);
    return readable(onWindow, palette.color(QPalette::Active, QPalette::Base), ratio);
}

QColor readableSecondary(const QColor& ink, const QPalette& palette)
{
    const QColor held = readableText(ink, palette, secondaryTextContrast);
    const bool reached = contrast(held, palette.color(QPalette::Active, QPalette::Window)) >= secondaryTextContrast
        && contrast(held, palette.color(QPalette::Active, QPalette::Base)) >= secondaryTextContrast;
    // Past what the ground allows, the search runs to the other end and turns light ink dark.
    return reached ? held : readableText(ink, palette);
}

Plate plate(const QColor& fill)
{
    const QColor ground = opaque(fill);
    const QColor ink = ratioOf(Qt::white, ground) >= largeTextContrast ? QColor(Qt::white) : nearBlack;
    return {readable(ground, ink), ink};
}

QColor focusRing(const QPalette& palette)
{
    return readable(palette.color(QPalette::Active, QPalette::Highlight),
        palette.color(QPalette::Active, QPalette::Window), largeTextContrast);
}

void drawFocusRing(QPainter& painter, const QRectF& rect, const QPalette& palette, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(focusRing(palette), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

bool showsFocus(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace vesmor::ThemePaint
