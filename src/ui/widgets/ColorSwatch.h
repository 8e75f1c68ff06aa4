#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace vesmor {

// The rounded square of a series' colour before its name in a legend or a list; without a colour
// it keeps the same room empty, so names stay aligned.
class ColorSwatch : public QWidget {
public:
    ColorSwatch(std::optional<QColor> color, int side, qreal radius, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> color_;
    qreal radius_;
};

} // namespace vesmor
