/*
 * Supplies theme-dependent colours and two small drawings for the budget cards. The theme is read
 * at each call and nothing is cached, so the next paint picks up a change.
 */
#include "budget/BudgetPaint.h"

#include "themes/PaintedText.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vesmor::BudgetPaint {

QColor tone(BudgetTone tone, const QPalette& palette)
{
    const Theme& theme = ThemeStore::shared().effective();
    switch (tone) {
    case BudgetTone::positive:
        return ThemePaint::positive(theme);
    case BudgetTone::warning:
        return ThemePaint::warning(theme);
    case BudgetTone::negative:
        return ThemePaint::negative(theme);
    case BudgetTone::info:
        return ThemePaint::info(theme);
    // Accent leaves the switch, so the return below also serves a value outside the enumerators.
    case BudgetTone::accent:
        break;
    }
    return ThemePaint::accent(theme, palette);
}

QColor secondaryText(const QPalette& palette)
{
    return PaintedText::secondaryInk(ThemeStore::shared().effective(), palette);
}

QColor systemSecondary(const QPalette& palette, double opacity)
{
    QColor grey = palette.color(QPalette::WindowText);
    // The opacity scales the base alpha: 0.2 gives 0.11 on a dark palette and 0.10 on a light one.
    grey.setAlphaF(float((ThemePaint::isDark(palette) ? 0.55 : 0.5) * opacity));
    return grey;
}

void paintBar(
    QPainter& painter, const QRectF& rect, double fraction, const QColor& color, const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = rect.height() / 2;
    painter.setBrush(systemSecondary(palette, 0.2));
    painter.drawRoundedRect(rect, radius, radius);
    // A fraction of 1.3 fills the whole track, and a negative one leaves it bare.
    const double filled = std::clamp(fraction, 0.0, 1.0);
    if (filled > 0) {
        QRectF fill = rect;
        fill.setWidth(rect.width() * filled);
        painter.setBrush(color);
        // A short fill cannot hold the full corner: 2 wide and 8 high, it gets a horizontal radius
        // of 1 instead of 4.
        painter.drawRoundedRect(fill, std::min(radius, fill.width() / 2), radius);
    }
    painter.restore();
}

qreal paintGlyphLabel(QPainter& painter, const QRectF& rect, const QString& glyph, const QString& text,
    const QColor& color, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // The glyph scales with the font: a height of 16 gives round(15.2) = 15, so in a rect 100 wide
    // the text has 100 - 15 - 4 = 81 before it is cut.
    const qreal size = std::round(metrics.height() * 0.95);
    const QRectF icon(rect.left(), rect.center().y() - size / 2, size, size);
    Glyphs::paint(painter, icon, glyph, color);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const QRectF words(icon.right() + 4, rect.top(), rect.width() - size - 4, rect.height());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, words.width());
    painter.drawText(words, Qt::AlignVCenter | Qt::AlignLeft, shown);
    painter.restore();
    return size + 4 + metrics.horizontalAdvance(shown);
}

} // namespace vesmor::BudgetPaint
