/*
 * Draws a one-pixel divider and lays a wider, unpainted strip over it that takes the mouse. A drag
 * runs from the strip through clamped into AppSettings, and nothing here resizes the sidebar: the
 * code that lays out the columns has to apply storedWidth. When the divider then moves, its
 * moveEvent brings the strip along.
 */
#include "widgets/SplitHandle.h"

#include "prefs/AppSettings.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vesmor {

namespace {

// Takes the mouse over the whole strip, transparent or not.
class GrabStrip : public QWidget {
public:
    GrabStrip(QWidget* area)
        : QWidget(area)
        , area_(area)
    {
        setObjectName(QStringLiteral("sidebarResizeStrip"));
        setCursor(Qt::SizeHorCursor);
        setAttribute(Qt::WA_NoSystemBackground);
        setFixedWidth(SplitHandle::stripWidth);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            dragging_ = true;
            // The press already sets the width, so pressing a few pixels beside the line shifts it
            // by that much.
            follow(event);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (dragging_)
            follow(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (dragging_ && event->button() == Qt::LeftButton) {
            follow(event);
            dragging_ = false;
        }
    }

private:
    void follow(QMouseEvent* event)
    {
        // The strip moves during the drag, so its own coordinates would shift under the pointer;
        // those of the area stay put. Taking x as the width relies on the sidebar starting at the
        // area's left edge.
        const double x = mapTo(area_, event->position().toPoint()).x();
        const double width = SplitHandle::clamped(x);
        if (width != SplitHandle::storedWidth())
            AppSettings::setValue(SplitHandle::widthKey, width);
    }

    QWidget* area_;
    bool dragging_ = false;
};

} // namespace

const QString SplitHandle::widthKey = QStringLiteral("sidebarWidth");

// NaN fails both comparisons and would be returned as it is, which is why storedWidth tests for a
// finite number before calling this.
double SplitHandle::clamped(double width)
{
    if (width <= minimumWidth)
        return minimumWidth;
    if (width > maximumWidth)
        return maximumWidth;
    return width;
}

double SplitHandle::storedWidth()
{
    const QVariant stored = AppSettings::value(widthKey);
    bool ok = false;
    const double width = stored.toDouble(&ok);
    // A damaged or missing value must not leave the sidebar unusable.
    if (!stored.isValid() || !ok || !std::isfinite(width))
        return defaultWidth;
    return clamped(width);
}

SplitHandle::SplitHandle(QWidget* area)
    : QWidget(area)
    , area_(area)
    , strip_(new GrabStrip(area))
{
    setObjectName(QStringLiteral("sidebarHandle"));
    setFixedWidth(1);
    strip_->raise();
}

void SplitHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor line = ThemePaint::secondaryText(ThemeStore::shared().effective(), palette());
    line.setAlphaF(line.alphaF() * 0.25f);
    painter.fillRect(rect(), line);
}

void SplitHandle::placeStrip()
{
    // With the line at x 340 the strip covers 336 to 344, four pixels on either side. No layout
    // manages it, so its height is renewed only when the line moves, resizes or is shown.
    strip_->setGeometry(x() - stripWidth / 2, 0, stripWidth, area_->height());
    strip_->raise();
}

void SplitHandle::moveEvent(QMoveEvent* event)
{
    placeStrip();
    QWidget::moveEvent(event);
}

void SplitHandle::resizeEvent(QResizeEvent* event)
{
    placeStrip();
    QWidget::resizeEvent(event);
}

void SplitHandle::showEvent(QShowEvent* event)
{
    placeStrip();
    QWidget::showEvent(event);
}

} // namespace vesmor
