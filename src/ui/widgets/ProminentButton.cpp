/*
 * Colours push buttons through their palette, with a fill and a text colour worked out together
 * from one colour. An accent button registers to be painted again on theme changes, while a tinted
 * one is painted once per call.
 */
#include "widgets/ProminentButton.h"

#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedStyle.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QPushButton>

namespace vesmor {

namespace {

void paintPlate(QPushButton* button, const QColor& fill)
{
    const ThemePaint::Plate plate = ThemePaint::plate(fill);
    QPalette palette;
    // The disabled group is left out, so a disabled button does not take the plate's colours.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Button, plate.fill);
        palette.setColor(group, QPalette::ButtonText, plate.ink);
    }
    button->setPalette(palette);
}

void paintProminent(QPushButton* button, const Theme& theme)
{
    // Once painted, the button's own palette holds the plate, so the accent is worked out from the
    // parent's colours.
    const QPalette base
        = button->parentWidget() ? button->parentWidget()->palette() : QApplication::palette();
    paintPlate(button, ThemePaint::accent(theme, base));
}

} // namespace

void setProminent(QPushButton* button)
{
    button->setProperty(ThemedStyle::prominentProperty, true);
    onThemeRestyle(button, [button](const Theme& theme) { paintProminent(button, theme); });
    paintProminent(button, ThemeStore::shared().effective());
}

void setTinted(QPushButton* button, const std::optional<QColor>& tint)
{
    button->setProperty(ThemedStyle::prominentProperty, tint.has_value());
    if (tint)
        paintPlate(button, *tint);
    else
        button->setPalette(QPalette());
}

QIcon plateIcon(const QPushButton* button, const QString& glyph, int side)
{
    // Read from the active group, so the symbol keeps the plate's ink even if it is made while the
    // window is inactive.
    return QIcon(Glyphs::pixmap(glyph, button->palette().color(QPalette::Active, QPalette::ButtonText), side,
        button->devicePixelRatioF()));
}

} // namespace vesmor
