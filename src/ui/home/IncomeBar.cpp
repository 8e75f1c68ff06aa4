/*
 * Draws the proportional income bar and the round colour dots of its legend. The bar keeps its own
 * list of slices and turns them into rectangles at each paint, so no geometry has to be kept up to
 * date on a resize. Both widgets look up their palette colour by index while painting.
 */
#include "home/IncomeBar.h"

#include "themes/ThemePaint.h"

#include <QPainter>
#include <QPainterPath>

namespace vesmor {

IncomeBar::IncomeBar(const QList<IncomeSlice>& slices, QWidget* parent)
    : QWidget(parent)
    , slices_(slices)
{
    setObjectName(QStringLiteral("incomeBar"));
    setFixedHeight(14);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<QRectF> IncomeBar::segments(const QList<IncomeSlice>& slices, double width, double height)
{
    double total = 0;
    for (const IncomeSlice& slice : slices)
        total += double(slice.cents);
    QList<QRectF> rects;
    double left = 0;
    for (const IncomeSlice& slice : slices) {
        // Slices of 300 and 100 cents on a bar 200 wide get 150 and 50. A total of zero or less
        // gives each slice no width instead of dividing by zero.
        const double share = total > 0 ? width * double(slice.cents) / total : 0;
        rects << QRectF(left, 0, share, height);
        left += share;
    }
    return rects;
}

void IncomeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    const QRectF bar(rect());
    capsule.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    // The segments are plain rectangles; this clip alone rounds the bar's ends.
    painter.setClipPath(capsule);
    const QList<QRectF> rects = segments(slices_, bar.width(), bar.height());
    for (qsizetype i = 0; i < rects.size(); ++i)
        painter.fillRect(rects.at(i), ThemePaint::paletteColor(slices_.at(i).index));
}

LegendDot::LegendDot(int paletteIndex, QWidget* parent)
    : QWidget(parent)
    , index_(paletteIndex)
{
    setFixedSize(9, 9);
}

void LegendDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemePaint::paletteColor(index_));
    painter.drawEllipse(QRectF(rect()));
}

} // namespace vesmor
