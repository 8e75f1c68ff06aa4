#include "widgets/ProminentButton.h"

#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QApplication>
#include <QPushButton>

namespace vesmor {

namespace {

void paintProminent(QPushButton* button, const Theme& theme)
{
    const QPalette base
        = button->parentWidget() ? button->parentWidget()->palette() : QApplication::palette();
    const QColor accent = ThemePaint::accent(theme, base);
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Button, accent);
        palette.setColor(group, QPalette::ButtonText, Qt::white);
    }
    button->setPalette(palette);
}

} // namespace

void setProminent(QPushButton* button)
{
    onThemeRestyle(button, [button](const Theme& theme) { paintProminent(button, theme); });
    paintProminent(button, ThemeStore::shared().effective());
}

} // namespace vesmor
