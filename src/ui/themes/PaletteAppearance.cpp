/*
 * Derives dark mode from the application palette and watches application events to announce
 * possible changes.
 */
#include "themes/PaletteAppearance.h"

#include "themes/ThemePaint.h"

#include <QEvent>
#include <QGuiApplication>

namespace vesmor {

PaletteAppearance::PaletteAppearance(QObject* parent)
    : SystemAppearance(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool PaletteAppearance::isDark() const
{
    return ThemePaint::isDark(QGuiApplication::palette());
}

bool PaletteAppearance::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application sees events for other objects too, so those receivers are
    // skipped.
    if (watched == QCoreApplication::instance()
        && (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange))
        Q_EMIT maybeChanged();
    // False lets the event go on to its receiver.
    return false;
}

} // namespace vesmor
