#pragma once

#include <QtCharts/QChartView>

#include <optional>

namespace vesmor {

class GraphTooltip;

// What the charts of the graph pages have in common: drawn straight on the page, and while the
// pointer is over one, a thin rule at the nearest point with data and a tooltip card above it.
// A chart says where its rule is, what the card holds and how it draws itself.
class HoverChartView : public QChartView {
    Q_OBJECT
public:
    HoverChartView(const QString& objectName, QWidget* parent);

    // Moves the rule and the tooltip to the point nearest to the pointer at `position` (viewport
    // coordinates); nothing changes where the chart gives no point.
    virtual void hoverAt(const QPoint& position) = 0;
    // Takes the rule and the tooltip away.
    void endHover();
    GraphTooltip* tooltip() const { return tooltip_; }

protected:
    // The rule's x in scene coordinates; nothing while no point is chosen.
    virtual std::optional<qreal> ruleX() const = 0;
    virtual QColor ruleColor() const = 0;
    // Forgets the chosen point.
    virtual void clearHover() = 0;
    // Draws the chart afresh from its data, in the current palette.
    virtual void rebuild() = 0;
    // Fills the tooltip for the chosen point and shows it (showTooltip), or hides it.
    virtual void placeTooltip() = 0;
    // Called after a resize, before the tooltip is placed again.
    virtual void resized(const QSize& oldSize);

    // After the chosen point changed: the card follows and the rule is drawn again.
    void hoverChanged();
    // Shows the filled tooltip centred above the rule at the top of the plot, inside the view.
    void showTooltip();

    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    GraphTooltip* tooltip_;
};

} // namespace vesmor
