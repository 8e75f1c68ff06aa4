/*
 * Paints a ring of sectors and finds which one lies under the pointer. Both jobs, and the
 * accessible description, rest on arcs(), which turns slice values into running fractions of the
 * circle; sliceID() reverses the geometry that sectorPath() draws, so the two must agree on
 * centre, radius and inner ratio. Mouse events go through sliceID() to setHoveredID(), which
 * repaints and signals the change. The accessible description is rebuilt in setSlices(), so a
 * tooltip function has to be set before the slices to be used there.
 */
#include "widgets/DonutChart.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Typography.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace vesmor {

namespace {

constexpr double fullTurn = 2 * std::numbers::pi;

// Traces the outer arc clockwise, then the inner arc back, and closes the outline. The arguments
// are fractions of a turn, and `inner` is the hole's share of the radius. For start 0.25 and end
// 0.5, startDegrees is 0 and sweep is -90: the quarter from three to six o'clock.
QPainterPath sectorPath(const QRectF& rect, double start, double end, double inner)
{
    const QPointF centre = rect.center();
    const double radius = std::min(rect.width(), rect.height()) / 2;
    const QRectF outerBox(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const double innerRadius = radius * inner;
    const QRectF innerBox(
        centre.x() - innerRadius, centre.y() - innerRadius, 2 * innerRadius, 2 * innerRadius);
    // Qt measures angles in degrees counter-clockwise from three o'clock; the chart runs clockwise
    // from twelve.
    const double startDegrees = 90 - start * 360;
    const double sweep = -(end - start) * 360;
    QPainterPath path;
    path.arcMoveTo(outerBox, startDegrees);
    path.arcTo(outerBox, startDegrees, sweep);
    // arcTo joins the two arcs with a straight line, which forms the sector's far side; the
    // reversed sweep leads back to the starting angle.
    path.arcTo(innerBox, startDegrees + sweep, -sweep);
    path.closeSubpath();
    return path;
}

QString joinedTexts(const std::array<QString, 3>& texts)
{
    QStringList present;
    for (const QString& text : texts) {
        if (!text.isEmpty())
            present.append(text);
    }
    return present.join(QStringLiteral(", "));
}

} // namespace

DonutChart::DonutChart(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Breakdown chart"));
    // The slices are drawn, not widgets: the chart carries their hint (its accessible help).
    setWhatsThis(QStringLiteral("Shows the transactions for this item"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DonutChart::setSlices(const QList<DonutSlice>& slices)
{
    slices_ = slices;
    updateAccessibleText();
    update();
}

// The ratio is the hole's radius over the ring's: 0.48 in a chart 200 high gives a hole of radius
// 48. Painting and hit testing both read it.
void DonutChart::setInner(double ratio)
{
    inner_ = ratio;
    update();
}

void DonutChart::setHoveredID(const std::optional<QString>& id)
{
    // An unchanged id ends here, so a host that answers hoveredChanged by setting the same id does
    // not start a loop.
    if (id == hovered_)
        return;
    hovered_ = id;
    update();
    Q_EMIT hoveredChanged(hovered_);
}

QList<DonutChart::Arc> DonutChart::arcs(const QList<DonutSlice>& slices)
{
    double total = 0;
    for (const DonutSlice& slice : slices)
        total += slice.value;
    QList<Arc> arcs;
    // Written as a negation so that a total that is not a number is turned away too, before the
    // division below.
    if (slices.isEmpty() || !(total > 0))
        return arcs;
    double fraction = 0;
    for (const DonutSlice& slice : slices) {
        // Each sector starts where the previous one ended: values 1 and 3 give 0 to 0.25 and 0.25
        // to 1. A zero value still gets its empty arc, which keeps arcs and slices matched by
        // index for paintEvent().
        const double end = fraction + slice.value / total;
        arcs.append(Arc {slice.id, fraction, end});
        fraction = end;
    }
    return arcs;
}

std::optional<QString> DonutChart::sliceID(const QPointF& point, const QSizeF& size) const
{
    const double dx = point.x() - size.width() / 2;
    const double dy = point.y() - size.height() / 2;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double radius = std::min(size.width(), size.height()) / 2;
    if (distance > radius || distance < radius * inner_)
        return std::nullopt;
    const QList<Arc> all = arcs(slices_);
    if (all.isEmpty())
        return std::nullopt;
    // Swapping the arguments and negating dy measures the angle clockwise from twelve, as y grows
    // downwards. A point straight right of the centre gives a quarter turn, 0.25; one straight
    // left gives minus a quarter, which the next step turns into 0.75.
    double angle = std::atan2(dx, -dy);
    if (angle < 0)
        angle += fullTurn;
    const double fraction = angle / fullTurn;
    for (const Arc& arc : all) {
        // The end is excluded, so a point on a shared border belongs to the later sector alone.
        if (arc.start <= fraction && fraction < arc.end)
            return arc.id;
    }
    // The last sector may end a rounding error short of the full circle.
    return all.last().id;
}

void DonutChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    const QPointF centre = area.center();
    const QList<Arc> all = arcs(slices_);
    const QColor gap = palette().color(QPalette::Window);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Arc& arc = all[i];
        // Saving and restoring around a sector keeps its scaling and opacity from reaching the
        // next one.
        painter.save();
        const bool isHovered = hovered_ == arc.id;
        if (isHovered) {
            // Scaling works from the origin, so the centre is moved there and back; otherwise the
            // sector would also slide away from the ring.
            painter.translate(centre);
            painter.scale(1.05, 1.05);
            painter.translate(-centre);
        }
        // With nothing hovered, the sectors are all opaque.
        painter.setOpacity(hovered_ && !isHovered ? 0.85 : 1.0);
        // An outline in the window's colour makes neighbouring sectors look separated.
        painter.setPen(QPen(gap, 1.5));
        painter.setBrush(slices_[i].color);
        painter.drawPath(sectorPath(area, arc.start, arc.end, inner_));
        painter.restore();
    }

    // The labels get a loop of their own after the sectors, so that no later sector paints over
    // them.
    QFont label = styledFont(font(), TextStyle::caption);
    label.setBold(true);
    painter.setFont(label);
    const QFontMetricsF metrics(label);
    // Halfway between the hole's edge and the rim: for a radius of 100 and a ratio of 0.48, (48 +
    // 100) / 2 = 74.
    const double radius = std::min(area.width(), area.height()) / 2 * (inner_ + 1) / 2;
    for (const Arc& arc : all) {
        // Sectors under 6% of the circle get no label.
        if (arc.end - arc.start < 0.06)
            continue;
        // Shares are rounded one by one and need not add up to 100: three equal slices show 33%
        // each.
        const QString text = QString::number(std::lround((arc.end - arc.start) * 100)) + QLatin1Char('%');
        // The sector's middle, turned back a quarter because cos and sin start at three o'clock: a
        // sector from 0 to 0.5 has its label straight right of the centre.
        const double angle = (arc.start + arc.end) / 2 * fullTurn - std::numbers::pi / 2;
        const QPointF spot(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        QRectF capsule(0, 0, metrics.horizontalAdvance(text) + 10, metrics.height() + 2);
        capsule.moveCenter(spot);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 153));
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setPen(Qt::white);
        painter.drawText(capsule, Qt::AlignCenter, text);
    }
    if (hovered_)
        paintTooltip(painter, *hovered_);
}

void DonutChart::paintTooltip(QPainter& painter, const QString& id)
{
    if (!tooltip_)
        return;
    const std::array<QString, 3> texts = tooltip_(id);
    QFont value = styledFont(font(), TextStyle::title3);
    value.setWeight(QFont::Medium);
    const std::array<QFont, 3> fonts {
        styledFont(font(), TextStyle::callout), value, styledFont(font(), TextStyle::caption)};
    // The panel is as wide as the widest line and as high as the three lines with 3 pixels between
    // them; the drawing loop below must step by the same amounts.
    qreal textWidth = 0;
    qreal textHeight = 0;
    for (int i = 0; i < 3; ++i) {
        const QFontMetricsF metrics(fonts[i]);
        textWidth = std::max(textWidth, metrics.horizontalAdvance(texts[i]));
        textHeight += metrics.height() + (i > 0 ? 3 : 0);
    }
    // The panel starts 14 pixels right of and below the pointer, but its corner is held back near
    // the far edges: in a 220 by 200 chart it goes no further than x 70 and y 120. The extra 24
    // and 16 are the padding around the text.
    const QRectF panel(std::min(pointer_.x() + 14, std::max(qreal(width()) - 150, qreal(0))),
        std::min(pointer_.y() + 14, std::max(qreal(height()) - 80, qreal(0))), textWidth + 24,
        textHeight + 16);
    const Theme theme = ThemeStore::shared().effective();
    painter.save();
    painter.setPen(QPen(ThemePaint::secondaryText(theme, palette()), 1));
    QColor backdrop = palette().color(QPalette::Window);
    backdrop.setAlphaF(0.94f);
    painter.setBrush(backdrop);
    painter.drawRoundedRect(panel, 6, 6);
    qreal top = panel.top() + 8;
    const QColor colors[3] = {palette().color(QPalette::WindowText), palette().color(QPalette::WindowText),
        ThemePaint::secondaryText(theme, palette())};
    for (int i = 0; i < 3; ++i) {
        const QFontMetricsF metrics(fonts[i]);
        painter.setFont(fonts[i]);
        painter.setPen(colors[i]);
        painter.drawText(
            QRectF(panel.left(), top, panel.width(), metrics.height()), Qt::AlignCenter, texts[i]);
        top += metrics.height() + 3;
    }
    painter.restore();
}

void DonutChart::mouseMoveEvent(QMouseEvent* event)
{
    pointer_ = event->position();
    setHoveredID(sliceID(pointer_, size()));
    // setHoveredID() does nothing while the pointer stays within one sector, yet the panel has to
    // follow it.
    update();
}

void DonutChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release point decides; in the hole or outside the ring there is no id and nothing is
    // emitted.
    if (const std::optional<QString> id = sliceID(event->position(), size()))
        Q_EMIT selected(*id);
}

void DonutChart::leaveEvent(QEvent* event)
{
    // No move event follows once the pointer has left, so the hover is cleared here.
    setHoveredID(std::nullopt);
    QWidget::leaveEvent(event);
}

void DonutChart::updateAccessibleText()
{
    QStringList parts;
    for (const Arc& arc : arcs(slices_))
        parts.append(tooltip_ ? joinedTexts(tooltip_(arc.id)) : arc.id);
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
}

} // namespace vesmor
