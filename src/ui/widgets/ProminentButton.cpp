#include "widgets/ProminentButton.h"

#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedStyle.h"

#include <QApplication>
#include <QPushButton>

namespace vesmor {

namespace {

void paintProminent(QPushButton* button, const Theme& theme)
{
    const QPalette base
        = button->parentWidget() ? button->parentWidget()->palette() : QApplication::palette();
    const ThemePaint::Plate plate = ThemePaint::plate(ThemePaint::accent(theme, base));
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Button, plate.fill);
        palette.setColor(group, QPalette::ButtonText, plate.ink);
    }
    button->setPalette(palette);
}

} // namespace

void setProminent(QPushButton* button)
{
    button->setProperty(ThemedStyle::prominentProperty, true);
    onThemeRestyle(button, [button](const Theme& theme) { paintProminent(button, theme); });
    paintProminent(button, ThemeStore::shared().effective());
}

} // namespace vesmor
