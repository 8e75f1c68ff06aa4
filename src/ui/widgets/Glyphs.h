#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// Small one-colour line pictures for sidebar rows, header buttons and status marks, drawn
// from SVG in any colour and size. Names follow the pictures they stand for: "house",
// "chart.pie", "ellipsis", "plus", "chevron.backward", "checkmark.circle.fill"…
namespace vesmor::Glyphs {

// Whether a picture of that name exists.
bool has(const QString& name);

// The picture in `color` (its alpha included), `size` logical pixels square at `ratio`
// device pixels per logical pixel; an empty pixmap for an unknown name. Cached.
QPixmap pixmap(const QString& name, const QColor& color, int size, qreal ratio = 1.0);

// Draws the picture into `rect` (kept square and centred).
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);

} // namespace vesmor::Glyphs
