/*
 * Shows a chart with a vertical rule and a tooltip at the selected date. A changed selection
 * places the tooltip again and repaints, and the rule is drawn over the chart as foreground. Both
 * take their position from ruleX(), and without a value there is neither.
 */
#include "widgets/HoverChartView.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/ChartStyle.h"
#include "widgets/GraphTooltip.h"

#include <QEvent>
#include <QMouseEvent>

namespace vesmor {

HoverChartView::HoverChartView(const QString& objectName, Rule rule, QWidget* parent, int minimumHeight)
    : QChartView(new QChart, parent)
    , tooltip_(new GraphTooltip(this))
    , rule_(rule)
{
    setObjectName(objectName);
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(minimumHeight);
    setFrameShape(QFrame::NoFrame);
    // Drawn straight on the page: no fill of the view's own.
    viewport()->setAutoFillBackground(false);
    // Without tracking, moves would arrive only while a mouse button is held.
    setMouseTracking(true);
    setRubberBand(QChartView::NoRubberBand);
    tooltip_->hide();
}

void HoverChartView::endHover()
{
    selected_.reset();
    tooltip_->hide();
    viewport()->update();
}

void HoverChartView::resized(const QSize&) { }

QStringList HoverChartView::valueLabels() const
{
    return ChartStyle::moneyLabels(chart());
}

void HoverChartView::setSelectedDate(const std::optional<QDate>& date)
{
    // An unchanged date costs neither a tooltip move nor a repaint.
    if (date == selected_)
        return;
    selected_ = date;
    placeTooltip();
    viewport()->update();
}

void HoverChartView::showTooltip()
{
    const std::optional<qreal> x = ruleX();
    if (!x) {
        tooltip_->hide();
        return;
    }
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    const QPoint anchor = mapFromScene(QPointF(*x, plot.top()));
    // placement() puts the panel above its anchor, so adding the panel's height first makes its
    // top meet the top of the plot: with the plot at 20 and a height of 80, 100 - 80 = 20.
    tooltip_->move(GraphTooltip::placement(tooltip_->size(), anchor + QPoint(0, tooltip_->height()), rect()));
    tooltip_->show();
    tooltip_->raise();
}

void HoverChartView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    const std::optional<qreal> x = ruleX();
    if (!x)
        return;
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    QColor ink = rule_.ink == Rule::Ink::secondaryText
        ? ThemePaint::secondaryText(ThemeStore::shared().effective(), palette())
        : palette().color(QPalette::WindowText);
    ink.setAlphaF(rule_.opacity);
    painter->save();
    painter->setPen(QPen(ink, 1));
    painter->drawLine(QPointF(*x, plot.top()), QPointF(*x, plot.bottom()));
    painter->restore();
}

void HoverChartView::mouseMoveEvent(QMouseEvent* event)
{
    hoverAt(event->position().toPoint());
    QChartView::mouseMoveEvent(event);
}

void HoverChartView::leaveEvent(QEvent* event)
{
    endHover();
    QChartView::leaveEvent(event);
}

void HoverChartView::changeEvent(QEvent* event)
{
    // The base class handles the new palette before the rebuild.
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        rebuild();
}

void HoverChartView::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    // Runs before the tooltip is placed, so whatever an override adjusts is already in effect.
    resized(event->oldSize());
    placeTooltip();
}

} // namespace vesmor
