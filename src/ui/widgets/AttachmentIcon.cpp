/*
 * Renders a fixed SVG drawing into a pixmap of the requested width and pixel ratio. Results stay
 * in a table for the life of the process, so repeated paints of the same size skip the SVG work.
 */
#include "widgets/AttachmentIcon.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace vesmor::AttachmentIcon {

namespace {

constexpr int artWidth = 160;
constexpr int artHeight = 135;

const QByteArray& artwork()
{
    static const QByteArray svg
        = QByteArrayLiteral(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 160 135">
<g transform="rotate(-8 70 75)"><rect x="26" y="24" width="84" height="104" rx="7" fill="#e8edf4" stroke="#8f9db1" stroke-width="3"/></g>
<rect x="46" y="16" width="86" height="108" rx="7" fill="#ffffff" stroke="#7f8ea5" stroke-width="3"/>
<g stroke="#c3cddb" stroke-width="5" stroke-linecap="round"><path d="M60 50 H118 M60 66 H118 M60 82 H118 M60 98 H100"/></g>
<path d="M84 6 V48 A9 9 0 0 0 102 48 V14 A15 15 0 0 0 72 14 V56" fill="none" stroke="#2563c9" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)svg");
    return svg;
}

} // namespace

QPixmap pixmap(int width, qreal ratio)
{
    if (width <= 0)
        return {};
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1|%2").arg(width).arg(ratio);
    if (const auto cached = cache.constFind(key); cached != cache.constEnd())
        return *cached;
    // Keeps the drawing's proportions: width 40 gives 40 x 33.75, and at ratio 2 the pixmap is 80
    // x 68 device pixels.
    const QSizeF logical(width, width * double(artHeight) / artWidth);
    QPixmap picture((logical * ratio).toSize());
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is changed and copied into the table.
        QSvgRenderer renderer(artwork());
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), logical * ratio));
    }
    // Set after drawing, because the renderer was given device pixels; set earlier, the painter
    // would apply the ratio a second time.
    picture.setDevicePixelRatio(ratio);
    cache.insert(key, picture);
    return picture;
}

} // namespace vesmor::AttachmentIcon
