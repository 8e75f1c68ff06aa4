#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace vesmor {

// One sector of a ring chart.
struct DonutSlice {
    QString id; // unique within one chart
    double value = 0; // only the proportions matter
    QColor color;

    bool operator==(const DonutSlice&) const = default;
};

// A ring chart that breaks an amount into coloured sectors, clockwise from twelve o'clock. The
// sector under the pointer is the hovered one (the host may set it too, from a legend): it grows
// a little, the others fade, and a panel with its three tooltip lines follows the pointer. Large
// sectors carry their percentage. A click on a sector reports it.
class DonutChart : public QWidget {
    Q_OBJECT
public:
    using Tooltip = std::function<std::array<QString, 3>(const QString& id)>;

    // One sector as fractions of the full circle.
    struct Arc {
        QString id;
        double start = 0;
        double end = 0;
    };

    explicit DonutChart(QWidget* parent = nullptr);

    void setSlices(const QList<DonutSlice>& slices);
    const QList<DonutSlice>& slices() const { return slices_; }
    void setTooltip(Tooltip tooltip) { tooltip_ = std::move(tooltip); }
    void setInner(double ratio);

    const std::optional<QString>& hoveredID() const { return hovered_; }
    void setHoveredID(const std::optional<QString>& id);

    // The sectors of the slices; none when their sum is not above zero.
    static QList<Arc> arcs(const QList<DonutSlice>& slices);
    // The sector under a point of a chart of that size, or nothing in the hole and outside.
    std::optional<QString> sliceID(const QPointF& point, const QSizeF& size) const;

    QSize sizeHint() const override { return QSize(220, 200); }

Q_SIGNALS:
    void hoveredChanged(const std::optional<QString>& id);
    void selected(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintTooltip(QPainter& painter, const QString& id);
    void updateAccessibleText();

    QList<DonutSlice> slices_;
    Tooltip tooltip_;
    double inner_ = 0.48;
    std::optional<QString> hovered_;
    QPointF pointer_;
};

} // namespace vesmor
