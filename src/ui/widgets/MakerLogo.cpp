/*
 * Paints a ringed letter, a line of text and a rule into a pixmap of the requested size. Positions
 * and sizes are fractions of the fitted picture, so it is drawn anew for each size instead of
 * being enlarged.
 */
#include "widgets/MakerLogo.h"

#include "app/Branding.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace vesmor::MakerLogo {

namespace {

const QColor navy(0, 8, 32);
const QColor gold(0xd9, 0xb4, 0x62);
const QColor ink(0x14, 0x22, 0x48);

// A "K" inside a ring, on a square of side 1.
void paintMonogram(QPainter& painter, const QRectF& square, const QColor& ring, const QColor& letter)
{
    const double s = square.width();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ring, s * 0.055));
    // The inset of 0.04 is more than half the ring's pen width (0.0275), so the stroke stays
    // inside the square.
    painter.drawEllipse(square.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04));
    QPen stroke(letter, s * 0.085, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(stroke);
    const double left = square.left() + s * 0.36;
    const double top = square.top() + s * 0.27;
    const double bottom = square.top() + s * 0.73;
    const double middle = (top + bottom) / 2;
    painter.drawLine(QPointF(left, top), QPointF(left, bottom));
    painter.drawLine(QPointF(left + s * 0.02, middle), QPointF(square.left() + s * 0.66, top));
    // The leg starts just below the upper arm, near enough for the two thick strokes to overlap
    // and look joined.
    painter.drawLine(QPointF(left + s * 0.1, middle - s * 0.04), QPointF(square.left() + s * 0.67, bottom));
}

} // namespace

QSize aspect(bool dark)
{
    return dark ? QSize(900, 600) : QSize(700, 392);
}

QPixmap picture(bool dark, const QSize& box, qreal ratio)
{
    // In the dark version a box of 300 by 300 gives 300 by 200; at ratio 2 the pixmap has 600 by
    // 400 pixels, while the painter still works in 300 by 200.
    const QSize size = aspect(dark).scaled(box, Qt::KeepAspectRatio);
    if (size.isEmpty())
        return {};
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(dark ? navy : Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double w = size.width();
    const double h = size.height();
    // With a height of 200 in the dark version the mark is 88 wide and spans 28 to 116, the name
    // row 128 to 168, and the rule lies at 175.
    const double mark = h * (dark ? 0.44 : 0.5);
    paintMonogram(painter, QRectF((w - mark) / 2, h * (dark ? 0.14 : 0.06), mark, mark), gold,
        dark ? QColor(Qt::white) : ink);

    QFont font;
    // A font's pixel size must be above zero, so tiny pictures stop at 6.
    font.setPixelSize(qMax(6, int(h * (dark ? 0.13 : 0.15))));
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::PercentageSpacing, 122);
    painter.setFont(font);
    painter.setPen(dark ? QColor(Qt::white) : ink);
    const QRectF nameRow(0, h * (dark ? 0.64 : 0.62), w, h * 0.2);
    painter.drawText(nameRow, Qt::AlignHCenter | Qt::AlignVCenter, Branding::makerName().toUpper());
    // A fine rule under the name, in the monogram's colour.
    const double rule = w * 0.16;
    painter.setPen(QPen(gold, qMax(1.0, h * 0.008)));
    const double ruleY = nameRow.bottom() + h * 0.035;
    painter.drawLine(QPointF((w - rule) / 2, ruleY), QPointF((w + rule) / 2, ruleY));
    return pixmap;
}

} // namespace vesmor::MakerLogo
