/*
 * Paints the toolbar's pictures in code, as vector shapes on a square transparent canvas. image()
 * is the way in for drawing: on first use of an icon it calls draw(), which picks the icon's own
 * function, and later calls return the stored picture. Those functions share helpers for paper,
 * badges, banks, coins and tags, and layer their shapes in painting order, so later ones cover
 * earlier ones. Alongside this, rawValue() and fromRaw() turn icons into text keys and back. A new
 * icon needs an entry in draw(), all(), rawValue() and the size of the table in image().
 */
#include "widgets/BarIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <memory>

namespace vesmor::BarIcons {

namespace {

// Canvas size in pixels. The shapes below use absolute coordinates laid out for 120, so changing
// this alone would not rescale them.
constexpr int side = 120;

const QColor blue(0x2f, 0x7c, 0xf6);
const QColor darkBlue(0x1f, 0x4f, 0xb8);
const QColor green(0x34, 0xc7, 0x59);
const QColor red(0xf0, 0x44, 0x3a);
const QColor orange(0xff, 0x9f, 0x0a);
const QColor grey(0x8e, 0x8e, 0x93);
const QColor slate(0x6d, 0x82, 0x9c);
const QColor paper(0xfb, 0xfb, 0xfd);
const QColor paperEdge(0xb8, 0xc0, 0xcc);
const QColor gold(0xf5, 0xc2, 0x2b);

// Round caps and joins soften the line ends and corners, which would look hard once the picture is
// scaled down to a button.
QPen pen(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner.
void drawPaper(QPainter& p, const QRectF& r, bool lines)
{
    // The fold takes 26% of the width: a sheet 74 wide loses about 19 from its top right corner.
    // The other three corners are rounded by 6 with quadratic curves.
    const qreal fold = r.width() * 0.26;
    QPainterPath sheet;
    sheet.moveTo(r.left() + 6, r.top());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.right(), r.bottom() - 6);
    sheet.quadTo(r.right(), r.bottom(), r.right() - 6, r.bottom());
    sheet.lineTo(r.left() + 6, r.bottom());
    sheet.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - 6);
    sheet.lineTo(r.left(), r.top() + 6);
    sheet.quadTo(r.left(), r.top(), r.left() + 6, r.top());
    p.setPen(pen(paperEdge, 3));
    p.setBrush(paper);
    p.drawPath(sheet);
    // The turned-down flap covers the inside of the cut corner. Its path is left open, so the pen
    // doesn't trace the diagonal again, although the brush still fills the whole shape.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold - 4);
    corner.quadTo(r.right() - fold, r.top() + fold, r.right() - fold + 4, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xdd, 0xe3, 0xec));
    p.drawPath(corner);
    if (!lines)
        return;
    p.setPen(pen(QColor(0xa9, 0xb4, 0xc4), 4));
    const qreal left = r.left() + r.width() * 0.18;
    // Text lines sit at 36, 51, 66 and 81 percent of the height. The last one stops at 42% from
    // the right edge instead of 18%, like the end of a paragraph.
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.top() + r.height() * (0.36 + i * 0.15);
        const qreal right = r.right() - r.width() * (i == 3 ? 0.42 : 0.18);
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

// A round badge with a white mark: "+", a tick or a cross.
enum class Mark { plus, tick, cross };
// Sizes inside the badge follow the radius, so the mark keeps its proportions: radius 25 gives a
// stroke of 6.5 and arms reaching 12 from the centre.
void drawBadge(QPainter& p, const QPointF& centre, qreal radius, const QColor& color, Mark mark)
{
    // The white outline sets the badge apart from the picture beneath it.
    p.setPen(pen(Qt::white, 4));
    p.setBrush(color);
    p.drawEllipse(centre, radius, radius);
    p.setPen(pen(Qt::white, radius * 0.26));
    const qreal a = radius * 0.48;
    switch (mark) {
    case Mark::plus:
        p.drawLine(centre + QPointF(-a, 0), centre + QPointF(a, 0));
        p.drawLine(centre + QPointF(0, -a), centre + QPointF(0, a));
        break;
    case Mark::tick: {
        QPainterPath tick;
        tick.moveTo(centre + QPointF(-a, 0.05 * radius));
        tick.lineTo(centre + QPointF(-0.12 * radius, a * 0.85));
        tick.lineTo(centre + QPointF(a, -a * 0.75));
        // The path is open, but a brush would still fill it as a triangle; the badge's colour
        // brush is therefore switched off first.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case Mark::cross:
        // The arms are shortened to 0.8 because they run diagonally; their length is then about
        // 1.13 times that arm of the plus.
        p.drawLine(centre + QPointF(-a * 0.8, -a * 0.8), centre + QPointF(a * 0.8, a * 0.8));
        p.drawLine(centre + QPointF(-a * 0.8, a * 0.8), centre + QPointF(a * 0.8, -a * 0.8));
        break;
    }
}

// A classical bank building: roof, columns and steps.
void drawBank(QPainter& p, const QRectF& r, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPainterPath roof;
    roof.moveTo(r.left(), r.top() + r.height() * 0.3);
    roof.lineTo(r.center().x(), r.top());
    roof.lineTo(r.right(), r.top() + r.height() * 0.3);
    roof.closeSubpath();
    p.drawPath(roof);
    // The step takes the lowest 14% of the height, and the columns stand on it.
    const qreal base = r.bottom() - r.height() * 0.14;
    p.drawRoundedRect(QRectF(r.left(), base, r.width(), r.height() * 0.14), 2, 2);
    const qreal colTop = r.top() + r.height() * 0.36;
    const int columns = 4;
    // Four columns and five spaces share the width equally, so a bank 84 wide has nine strips of
    // about 9.3. Column i starts after 1 + 2i strips, which leaves a space at both ends.
    const qreal gap = r.width() / (columns * 2 + 1);
    for (int i = 0; i < columns; ++i) {
        const qreal x = r.left() + gap * (1 + i * 2);
        // The columns end 3 above the step, leaving a thin clear line between them.
        p.drawRect(QRectF(x, colTop, gap, base - colTop - 3));
    }
    // The beam across the column tops, drawn just above colTop so that it joins them to one
    // another.
    p.drawRect(QRectF(r.left() + 2, colTop - 5, r.width() - 4, 5));
}

void drawCoin(QPainter& p, const QPointF& centre, qreal radius)
{
    // Pen colour and rim match, and the inner ring at 0.66 of the radius has no fill so that the
    // gold shows through.
    p.setPen(pen(QColor(0xc8, 0x96, 0x0c), 3));
    p.setBrush(gold);
    p.drawEllipse(centre, radius, radius);
    p.setPen(pen(QColor(0xc8, 0x96, 0x0c), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.66, radius * 0.66);
}

void drawEdit(QPainter& p)
{
    drawPaper(p, QRectF(16, 8, 74, 100), true);
    // The pencil is drawn upright around its own origin, then moved and turned by 45 degrees. The
    // saved state keeps the turn from affecting anything painted afterwards.
    p.save();
    p.translate(74, 70);
    p.rotate(45);
    p.setPen(pen(darkBlue, 3));
    p.setBrush(blue);
    p.drawRoundedRect(QRectF(-9, -46, 18, 66), 4, 4);
    // The tip starts at y = 20, where the 66 high shaft that began at -46 ends, and the dark point
    // shares its end at y = 38.
    p.setBrush(QColor(0xf3, 0xd2, 0xa2));
    QPainterPath tip;
    tip.moveTo(-9, 20);
    tip.lineTo(9, 20);
    tip.lineTo(0, 38);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.setPen(Qt::NoPen);
    QPainterPath point;
    point.moveTo(-3, 32);
    point.lineTo(3, 32);
    point.lineTo(0, 38);
    point.closeSubpath();
    p.drawPath(point);
    p.restore();
}

void drawSplit(QPainter& p)
{
    const QPointF c(60, 48);
    const qreal r = 34;
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock. From
    // 90 a span of 180 fills the left half; the second pie starts at -90 and fills the right half.
    p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 * 16, 180 * 16);
    p.setBrush(green);
    p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -90 * 16, 180 * 16);
    QFont font;
    // A pixel size keeps the sign in proportion to the canvas whatever the screen's resolution.
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("$"));
    // The branches below the coin.
    p.setPen(pen(QColor(0x4a, 0x55, 0x68), 7));
    p.setBrush(Qt::NoBrush);
    // A short stem runs down from the coin to (60, 92), and both arms start again from that point
    // with moveTo, so they form separate strokes within one path.
    QPainterPath branches;
    branches.moveTo(60, 84);
    branches.lineTo(60, 92);
    branches.moveTo(60, 92);
    branches.quadTo(60, 100, 44, 104);
    branches.lineTo(24, 108);
    branches.moveTo(60, 92);
    branches.quadTo(60, 100, 76, 104);
    branches.lineTo(96, 108);
    p.drawPath(branches);
    p.setBrush(QColor(0x4a, 0x55, 0x68));
    p.setPen(Qt::NoPen);
    // The two arrowheads mirror each other about x = 60: dir -1 puts the tip at x = 10 and dir 1
    // at x = 110, and the sign also turns the barbs inward.
    for (const qreal dir : {-1.0, 1.0}) {
        QPainterPath head;
        const QPointF tip(60 + dir * 50, 109);
        head.moveTo(tip);
        head.lineTo(tip + QPointF(-dir * 14, -11));
        head.lineTo(tip + QPointF(-dir * 11, 8));
        head.closeSubpath();
        p.drawPath(head);
    }
}

void drawReconcile(QPainter& p)
{
    drawBank(p, QRectF(10, 12, 84, 80), blue);
    // Painted after the bank so that the badge lies over its lower right corner.
    drawBadge(p, QPointF(86, 84), 24, green, Mark::tick);
}

void drawNew(QPainter& p)
{
    drawPaper(p, QRectF(18, 6, 72, 98), true);
    drawBadge(p, QPointF(84, 86), 25, green, Mark::plus);
}

void drawPrint(QPainter& p)
{
    // Paper going in at the back, the body, and the printed page coming out.
    p.setPen(pen(paperEdge, 3));
    p.setBrush(paper);
    p.drawRect(QRectF(32, 10, 56, 36));
    p.setPen(pen(darkBlue, 3));
    p.setBrush(blue);
    p.drawRoundedRect(QRectF(8, 38, 104, 48), 10, 10);
    // The dark slot has to come before the printed sheet, which then covers its middle and seems
    // to come out of it.
    p.setBrush(darkBlue);
    p.drawRoundedRect(QRectF(22, 74, 76, 12), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(QPointF(96, 52), 4.5, 4.5);
    // Drawn without the sheet's usual text lines, which would be spread over a whole page; two
    // shorter lines follow instead, from x = 40 to 80 and from 40 to 68.
    drawPaper(p, QRectF(30, 70, 60, 44), false);
    p.setPen(pen(QColor(0xa9, 0xb4, 0xc4), 3.5));
    for (int i = 0; i < 2; ++i)
        p.drawLine(QPointF(40, 86 + i * 10), QPointF(80 - i * 12, 86 + i * 10));
}

void drawDelete(QPainter& p)
{
    const QColor bin(0x7f, 0x93, 0xab);
    const QColor binDark(0x5b, 0x6d, 0x84);
    p.setPen(pen(binDark, 3));
    p.setBrush(bin);
    // The body narrows downward, from 62 wide at the top to 50 near the bottom, where two curves
    // round the corners. The lid and its handle are separate rectangles above it.
    QPainterPath body;
    body.moveTo(24, 34);
    body.lineTo(86, 34);
    body.lineTo(80, 108);
    body.quadTo(79, 112, 75, 112);
    body.lineTo(35, 112);
    body.quadTo(31, 112, 30, 108);
    body.closeSubpath();
    p.drawPath(body);
    p.drawRoundedRect(QRectF(16, 22, 78, 12), 4, 4);
    p.drawRoundedRect(QRectF(42, 12, 26, 12), 4, 4);
    p.setPen(pen(QColor(0xe6, 0xec, 0xf3), 4));
    for (const qreal x : {40.0, 55.0, 70.0})
        p.drawLine(QPointF(x, 46), QPointF(x + (x - 55) * 0.08, 100));
    drawBadge(p, QPointF(88, 86), 23, red, Mark::cross);
}

void drawCategories(QPainter& p)
{
    // The order matters: tile i takes colour i here and symbol i in the switch below.
    const std::array<QColor, 6> tiles
        = {QColor(0x2f, 0x7c, 0xf6), QColor(0xff, 0x9f, 0x0a), QColor(0x34, 0xc7, 0x59),
            QColor(0xaf, 0x52, 0xde), QColor(0x5a, 0xc8, 0xfa), QColor(0x8e, 0x8e, 0x93)};
    const qreal tile = 34;
    const qreal gap = 6;
    // Centres the three by two grid: (120 - 102 - 12) / 2 = 3 from the left and (120 - 68 - 6) / 2
    // = 23 from the top.
    const qreal left = (side - 3 * tile - 2 * gap) / 2;
    const qreal top = (side - 2 * tile - gap) / 2;
    for (int i = 0; i < 6; ++i) {
        // Tiles fill row by row. Tile 4 is in column 1 of row 1, so its corner is at 3 + 40 = 43
        // and 23 + 40 = 63.
        const QRectF r(left + (i % 3) * (tile + gap), top + (i / 3) * (tile + gap), tile, tile);
        p.setPen(Qt::NoPen);
        p.setBrush(tiles[i]);
        p.drawRoundedRect(r, 8, 8);
        const QPointF c = r.center();
        // Set anew for each tile, because some of the symbols change the pen or the brush. The
        // symbols are placed relative to the tile's centre, within about 12 of it.
        p.setPen(pen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        switch (i) {
        case 0: { // a house
            QPainterPath house;
            house.moveTo(c + QPointF(-10, -1));
            house.lineTo(c + QPointF(0, -10));
            house.lineTo(c + QPointF(10, -1));
            house.moveTo(c + QPointF(-7, -3));
            house.lineTo(c + QPointF(-7, 9));
            house.lineTo(c + QPointF(7, 9));
            house.lineTo(c + QPointF(7, -3));
            p.drawPath(house);
            break;
        }
        case 1: // a knife and a fork
            p.drawLine(c + QPointF(-5, -10), c + QPointF(-5, 10));
            p.drawLine(c + QPointF(-9, -10), c + QPointF(-9, -3));
            p.drawLine(c + QPointF(-1, -10), c + QPointF(-1, -3));
            // From 180 degrees counter-clockwise by 180 gives the lower half of the ellipse, the
            // curve that joins the fork's outer prongs.
            p.drawArc(QRectF(c.x() - 9, c.y() - 8, 8, 9), 180 * 16, 180 * 16);
            p.drawLine(c + QPointF(7, -10), c + QPointF(7, 10));
            // The left half of an ellipse closed by a straight edge, which makes the blade beside
            // the knife's handle.
            p.drawChord(QRectF(c.x() + 3, c.y() - 10, 8, 12), 90 * 16, 180 * 16);
            break;
        case 2: // a car
            p.drawRoundedRect(QRectF(c.x() - 11, c.y() - 2, 22, 8), 2, 2);
            p.drawLine(c + QPointF(-7, -2), c + QPointF(-4, -8));
            p.drawLine(c + QPointF(-4, -8), c + QPointF(4, -8));
            p.drawLine(c + QPointF(4, -8), c + QPointF(7, -2));
            // The wheels are filled, while the body and the roof above them stay outlines.
            p.setBrush(Qt::white);
            p.drawEllipse(c + QPointF(-6, 8), 2.5, 2.5);
            p.drawEllipse(c + QPointF(6, 8), 2.5, 2.5);
            break;
        case 3: { // a shopping cart
            QPainterPath cart;
            cart.moveTo(c + QPointF(-12, -9));
            cart.lineTo(c + QPointF(-8, -9));
            cart.lineTo(c + QPointF(-5, 4));
            cart.lineTo(c + QPointF(8, 4));
            cart.lineTo(c + QPointF(10, -5));
            cart.lineTo(c + QPointF(-7, -5));
            p.drawPath(cart);
            p.setBrush(Qt::white);
            p.drawEllipse(c + QPointF(-3, 9), 2, 2);
            p.drawEllipse(c + QPointF(6, 9), 2, 2);
            break;
        }
        case 4: { // an aeroplane
            // The plane is a solid silhouette, so it drops the outline pen that the line symbols
            // use.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            QPainterPath plane;
            plane.moveTo(c + QPointF(0, -12));
            plane.lineTo(c + QPointF(2, -4));
            plane.lineTo(c + QPointF(11, 2));
            plane.lineTo(c + QPointF(2, 0));
            plane.lineTo(c + QPointF(2, 7));
            plane.lineTo(c + QPointF(5, 11));
            plane.lineTo(c + QPointF(-5, 11));
            plane.lineTo(c + QPointF(-2, 7));
            plane.lineTo(c + QPointF(-2, 0));
            plane.lineTo(c + QPointF(-11, 2));
            plane.lineTo(c + QPointF(-2, -4));
            plane.closeSubpath();
            p.drawPath(plane);
            break;
        }
        default: // three dots
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            for (const qreal dx : {-8.0, 0.0, 8.0})
                p.drawEllipse(c + QPointF(dx, 0), 2.8, 2.8);
            break;
        }
    }
}

// The tag is outlined around its own origin with the point downward, then turned and moved to
// `at`. A positive angle turns it clockwise, since y grows downward.
void drawTag(QPainter& p, const QColor& color, qreal angle, const QPointF& at)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    QPainterPath tag;
    tag.moveTo(-26, -34);
    tag.lineTo(26, -34);
    tag.lineTo(26, 18);
    tag.lineTo(0, 42);
    tag.lineTo(-26, 18);
    tag.closeSubpath();
    // A factor of 125 darkens the tag's own colour for the edge, so one argument sets both tones.
    p.setPen(pen(color.darker(125), 3));
    p.setBrush(color);
    p.drawPath(tag);
    p.setPen(pen(color.darker(125), 3));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, -20), 6, 6);
    // Without this the next tag would be placed relative to this one's position and angle.
    p.restore();
}

void drawTags(QPainter& p)
{
    // The tags fan out from left to right, and the order puts the blue one on top.
    drawTag(p, orange, -28, QPointF(42, 56));
    drawTag(p, green, 0, QPointF(60, 58));
    drawTag(p, blue, 26, QPointF(78, 62));
}

void drawDownload(QPainter& p)
{
    drawPaper(p, QRectF(22, 26, 70, 86), true);
    // The coins overlap the sheet's lower left corner, the second one partly covering the first.
    drawCoin(p, QPointF(26, 96), 14);
    drawCoin(p, QPointF(34, 104), 14);
    // The arrow coming down into the sheet.
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    QPainterPath arrow;
    arrow.moveTo(48, 6);
    arrow.lineTo(66, 6);
    arrow.lineTo(66, 40);
    arrow.lineTo(80, 40);
    // The arrow's point lies at x = 57, the middle of a sheet that starts at 22 and is 70 wide.
    arrow.lineTo(57, 66);
    arrow.lineTo(34, 40);
    arrow.lineTo(48, 40);
    arrow.closeSubpath();
    p.drawPath(arrow);
    drawBadge(p, QPointF(90, 90), 22, green, Mark::tick);
}

void drawHideZero(QPainter& p)
{
    // The paler bank goes first, so the slate one covers it where they overlap between x = 50 and
    // 64.
    drawBank(p, QRectF(6, 10, 58, 54), QColor(0x9a, 0xaa, 0xbe));
    drawBank(p, QRectF(50, 6, 62, 58), slate);
    // The eye.
    const QRectF eye(14, 52, 84, 50);
    QPainterPath lids;
    lids.moveTo(eye.left(), eye.center().y());
    // A quadratic curve reaches halfway to its control point. From the eye's middle at y = 77 and
    // a control point at 36, the upper lid peaks at 56.5; the lower one ends at 97.5. The white
    // circle, from 59 to 95, therefore fits between them.
    lids.quadTo(eye.center().x(), eye.top() - 16, eye.right(), eye.center().y());
    lids.quadTo(eye.center().x(), eye.bottom() + 16, eye.left(), eye.center().y());
    p.setPen(pen(QColor(0x1f, 0x8f, 0x3f), 3));
    p.setBrush(green);
    p.drawPath(lids);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(eye.center(), 18, 18);
    QFont font;
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x1f, 0x6f, 0x33));
    p.drawText(
        QRectF(eye.center().x() - 18, eye.center().y() - 18, 36, 36), Qt::AlignCenter, QStringLiteral("0$"));
    // A grey cross, where drawDelete() uses a red one, comes last and lies over the eye's right
    // corner.
    drawBadge(p, QPointF(94, 92), 19, grey, Mark::cross);
}

QImage draw(BarIcon icon)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before shapes that leave parts of
    // it uncovered are drawn.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // There is no default branch, so a compiler can warn when an enumerator lacks a case. A value
    // without a case would yield an empty, transparent picture.
    switch (icon) {
    case BarIcon::edit:
        drawEdit(p);
        break;
    case BarIcon::split:
        drawSplit(p);
        break;
    case BarIcon::reconcile:
        drawReconcile(p);
        break;
    case BarIcon::newTransaction:
        drawNew(p);
        break;
    case BarIcon::print:
        drawPrint(p);
        break;
    case BarIcon::deleteTransaction:
        drawDelete(p);
        break;
    case BarIcon::categories:
        drawCategories(p);
        break;
    case BarIcon::tags:
        drawTags(p);
        break;
    case BarIcon::download:
        drawDownload(p);
        break;
    case BarIcon::hidezero:
        drawHideZero(p);
        break;
    }
    return picture;
}

} // namespace

const QList<BarIcon>& all()
{
    // fromRaw() searches this list, so an icon left out of it could not be found by its text.
    static const QList<BarIcon> icons = {BarIcon::edit, BarIcon::split, BarIcon::reconcile,
        BarIcon::newTransaction, BarIcon::print, BarIcon::deleteTransaction, BarIcon::categories,
        BarIcon::tags, BarIcon::download, BarIcon::hidezero};
    return icons;
}

// The strings are distinct, which lets fromRaw() undo this mapping. Two differ from their
// enumerators: newTransaction is "new" and deleteTransaction is "delete".
QString rawValue(BarIcon icon)
{
    switch (icon) {
    case BarIcon::edit:
        return QStringLiteral("edit");
    case BarIcon::split:
        return QStringLiteral("split");
    case BarIcon::reconcile:
        return QStringLiteral("reconcile");
    case BarIcon::newTransaction:
        return QStringLiteral("new");
    case BarIcon::print:
        return QStringLiteral("print");
    case BarIcon::deleteTransaction:
        return QStringLiteral("delete");
    case BarIcon::categories:
        return QStringLiteral("categories");
    case BarIcon::tags:
        return QStringLiteral("tags");
    case BarIcon::download:
        return QStringLiteral("download");
    case BarIcon::hidezero:
        return QStringLiteral("hidezero");
    }
    // Reached only for a value that matches no case; the result is then a null string.
    return {};
}

// Compares the text with each icon's key in turn, with case counting, so "Edit" gives nullopt
// while "edit" gives the icon.
std::optional<BarIcon> fromRaw(const QString& raw)
{
    for (BarIcon icon : all()) {
        if (rawValue(icon) == raw)
            return icon;
    }
    return std::nullopt;
}

const QImage& image(BarIcon icon)
{
    // Images are implicitly shared; the table keeps each one at a fixed address for the
    // life of the process so callers may hold a reference.
    static std::array<std::unique_ptr<const QImage>, 10> cache;
    // The enumerator's number is the index, so the numbers must run within 0 to 9; at() throws
    // std::out_of_range beyond that.
    std::unique_ptr<const QImage>& slot = cache.at(std::size_t(icon));
    // Pictures are drawn on first request, not at start-up. The table has no lock, so calls must
    // not come from several threads at once.
    if (!slot)
        slot = std::make_unique<const QImage>(draw(icon));
    return *slot;
}

} // namespace vesmor::BarIcons
