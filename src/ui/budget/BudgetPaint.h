#pragma once

#include "budget/BudgetFigures.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QPainter;
class QRectF;

// Colours, texts and small drawings the budget page's cards share.
namespace vesmor::BudgetPaint {

// The effective theme's colour of a tone, or the desktop's where the theme sets none.
QColor tone(BudgetTone tone, const QPalette& palette);
QColor secondaryText(const QPalette& palette);
// The desktop's secondary colour (grey), without the theme's strong-secondary choice: tracks
// and outlines are drawn with it.
QColor systemSecondary(const QPalette& palette, double opacity);

// A rounded capsule track across `rect` filled up to `fraction` (clamped to 0…1) in `color`.
void paintBar(
    QPainter& painter, const QRectF& rect, double fraction, const QColor& color, const QPalette& palette);

// A small glyph followed by a text, vertically centred in `rect`, both in `color`; returns the
// width used.
qreal paintGlyphLabel(QPainter& painter, const QRectF& rect, const QString& glyph, const QString& text,
    const QColor& color, const QFont& font);

} // namespace vesmor::BudgetPaint
