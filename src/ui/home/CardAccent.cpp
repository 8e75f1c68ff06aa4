/*
 * Turns a CardAccent into the colours a Home card is drawn with. A fixed base colour is lifted
 * towards white on dark palettes, and title ink is then adjusted further for contrast. Nothing is
 * cached, so a colour must be asked for again after the palette changes.
 */
#include "home/CardAccent.h"

#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"

namespace vesmor::CardAccents {

QColor base(CardAccent accent)
{
    switch (accent) {
    case CardAccent::bank:
        return QColor::fromRgbF(0.17f, 0.45f, 0.84f);
    case CardAccent::credit:
    case CardAccent::debt:
        return QColor::fromRgbF(0.85f, 0.31f, 0.38f);
    case CardAccent::investment:
        return QColor::fromRgbF(0.50f, 0.38f, 0.78f);
    case CardAccent::assets:
    case CardAccent::income:
        return QColor::fromRgbF(0.05f, 0.58f, 0.47f);
    case CardAccent::liabilities:
    case CardAccent::reminders:
        return QColor::fromRgbF(0.82f, 0.50f, 0.10f);
    case CardAccent::netWorth:
        return QColor::fromRgbF(0.12f, 0.50f, 0.30f);
    case CardAccent::calendar:
        return QColor::fromRgbF(0.27f, 0.42f, 0.75f);
    case CardAccent::ratios:
        return QColor::fromRgbF(0.36f, 0.42f, 0.62f);
    case CardAccent::incomeExpenses:
        return QColor::fromRgbF(0.25f, 0.45f, 0.78f);
    case CardAccent::insights:
        return QColor::fromRgbF(0.38f, 0.36f, 0.78f);
    case CardAccent::budget:
        return QColor::fromRgbF(0.05f, 0.52f, 0.55f);
    case CardAccent::recent:
        return QColor::fromRgbF(0.40f, 0.45f, 0.55f);
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so
    // compilers can warn when a new accent lacks a case.
    return QColor::fromRgbF(0.5f, 0.5f, 0.5f);
}

QColor tone(CardAccent accent, double darkLift, bool dark)
{
    const QColor color = base(accent);
    const double lift = dark ? darkLift : 0.0;
    // Moves a channel by the fraction `lift` of its distance to 1. At a lift of 0.28, 0.17 becomes
    // 0.17 + 0.83 * 0.28, about 0.40; a lift of 0 changes nothing.
    const auto lifted = [lift](double c) { return float(c + (1.0 - c) * lift); };
    return QColor::fromRgbF(lifted(color.redF()), lifted(color.greenF()), lifted(color.blueF()));
}

QColor tone(CardAccent accent, double darkLift, const QPalette& palette)
{
    return tone(accent, darkLift, ThemePaint::isDark(palette));
}

QColor titleInk(CardAccent accent, const QPalette& palette)
{
    // The header's tint is the frame colour at 10 % over the panel (see DashCard::paintFrame).
    const QColor header
        = ThemePalettes::mix(palette.color(QPalette::Base), tone(accent, frameLift, palette), 0.1);
    // The ink is fitted to the palette first, and that result, not the raw tone, is then fitted to
    // the header.
    const QColor onPage = ThemePaint::readableText(tone(accent, titleLift, palette), palette);
    return ThemePaint::readable(onPage, header);
}

} // namespace vesmor::CardAccents
