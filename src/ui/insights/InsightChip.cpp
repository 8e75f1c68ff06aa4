/*
 * Paints one small capsule-shaped counter from a kind and a count. The kind is fixed at
 * construction and picks label, glyph and glyph colour from InsightKindStyles; the count starts at
 * 0 and changes through setCount(). sizeHint() and paintEvent() lay out the same sequence of
 * glyph, gap, label, gap, number with the same paddings and fonts, so a change to one must be made
 * in the other or the number gets cut off.
 */
#include "insights/InsightChip.h"

#include "insights/InsightKindStyle.h"
#include "themes/PaintedText.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace vesmor {

namespace {

constexpr int kPaddingX = 10;
constexpr int kPaddingY = 5;
constexpr int kSpacing = 6;

// The family stays that of the base font; the monospace hint only guides the choice of a
// substitute.
QFont countFont(const QFont& base)
{
    QFont font = base;
    font.setWeight(QFont::DemiBold);
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    return font;
}

} // namespace

InsightChip::InsightChip(InsightKind kind, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
{
    setObjectName(QStringLiteral("insightChip"));
    setAccessibleName(text());
}

// The new number can be wider or narrower, so the layout has to ask for sizeHint() again as well
// as repaint. The accessible name repeats the count and would go stale without being set here.
void InsightChip::setCount(int count)
{
    count_ = count;
    setAccessibleName(text());
    updateGeometry();
    update();
}

QString InsightChip::text() const
{
    return InsightKindStyles::of(kind_).chipLabel + u' ' + QString::number(count_);
}

// With a line height of 16 in both fonts, a label 60 wide and a number 8 wide, the width is 16 + 6
// + 60 + 6 + 8 = 96, plus 20 of padding makes 116; the height is 16 + 10 = 26.
QSize InsightChip::sizeHint() const
{
    const QFontMetrics label(font());
    const QFontMetrics number(countFont(font()));
    const int glyph = label.height();
    const int width = glyph + kSpacing + label.horizontalAdvance(InsightKindStyles::of(kind_).chipLabel)
        + kSpacing + number.horizontalAdvance(QString::number(count_));
    return {width + 2 * kPaddingX, std::max(label.height(), number.height()) + 2 * kPaddingY};
}

void InsightChip::paintEvent(QPaintEvent*)
{
    const Theme theme = ThemeStore::shared().effective();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the antialiased edge within the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = ThemePaint::secondaryText(theme, palette());
    fill.setAlphaF(count_ > 0 ? 0.14f : 0.06f);
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, fill);

    // The text reads on the chip's own wash, which is a shade away from the page's ground.
    const QColor wash = ThemePaint::over(fill, palette().color(QPalette::Window));
    const QColor ink = ThemePaint::readable(
        count_ > 0 ? palette().color(QPalette::WindowText) : PaintedText::secondaryInk(theme, palette()),
        wash);
    const QFontMetrics metrics(font());
    const int glyph = metrics.height();
    int x = kPaddingX;
    Glyphs::paint(painter, QRectF(x, (height() - glyph) / 2.0, glyph, glyph),
        InsightKindStyles::of(kind_).glyph, InsightKindStyles::color(kind_, palette()));
    x += glyph + kSpacing;
    const QString label = InsightKindStyles::of(kind_).chipLabel;
    painter.setPen(ink);
    painter.setFont(font());
    // The rectangle is a pixel wider than the measured text to spare its last glyph from clipping;
    // x advances without that pixel, in step with sizeHint().
    painter.drawText(QRect(x, 0, metrics.horizontalAdvance(label) + 1, height()), Qt::AlignVCenter, label);
    x += metrics.horizontalAdvance(label) + kSpacing;
    painter.setFont(countFont(font()));
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter, QString::number(count_));
}

} // namespace vesmor
