#pragma once

#include <QDate>
#include <QtCharts/QChartView>

#include <optional>

namespace vesmor {

class GraphTooltip;

// What the hover charts have in common: drawn straight on the page, and while a date is selected
// (by the pointer over the chart, or by keys where a chart takes them), a thin rule at the point
// it stands for and a tooltip card above it. A chart says where its rule is, what the card holds
// and how it draws itself.
class HoverChartView : public QChartView {
    Q_OBJECT
public:
    // How the rule is inked: in the palette's text colour or the theme's secondary text, faded.
    struct Rule {
        enum class Ink { text, secondaryText };
        Ink ink;
        float opacity;
    };

    // The graph pages' charts keep 260 px at the least; the register's strip sizes its own.
    HoverChartView(const QString& objectName, Rule rule, QWidget* parent, int minimumHeight = 260);

    // Selects the date of the point nearest to the pointer at `position` (viewport coordinates);
    // nothing changes where the chart gives no point.
    virtual void hoverAt(const QPoint& position) = 0;
    // Takes the selection, the rule and the tooltip away.
    void endHover();
    const std::optional<QDate>& selectedDate() const { return selected_; }
    GraphTooltip* tooltip() const { return tooltip_; }
    // The labels of the money axis, bottom up.
    QStringList valueLabels() const;

protected:
    // The card follows a new selection and the rule is drawn again.
    void setSelectedDate(const std::optional<QDate>& date);
    // The rule's x in scene coordinates; nothing while no point is selected.
    virtual std::optional<qreal> ruleX() const = 0;
    // Draws the chart afresh from its data, in the current palette.
    virtual void rebuild() = 0;
    // Fills the tooltip for the selected point and shows it (showTooltip), or hides it.
    virtual void placeTooltip() = 0;
    // Called after a resize, before the tooltip is placed again.
    virtual void resized(const QSize& oldSize);

    // Shows the filled tooltip centred above the rule at the top of the plot, inside the view.
    void showTooltip();

    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    GraphTooltip* tooltip_;
    Rule rule_;
    std::optional<QDate> selected_;
};

} // namespace vesmor
