#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace vesmor::test {

// What the widget shows once pending layouts and theme changes have settled. Set
// VESMOR_SCREENSHOT_DIR to keep the pictures as NAME.png and look at them.
inline QImage widgetShot(QWidget& widget, const QString& name)
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    const QImage picture = widget.grab().toImage();
    const QString folder = qEnvironmentVariable("VESMOR_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        picture.save(folder + QStringLiteral("/%1.png").arg(name));
    }
    return picture;
}

} // namespace vesmor::test
