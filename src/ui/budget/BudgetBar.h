#pragma once

#include <QColor>
#include <QWidget>

namespace vesmor {

// A thin capsule filled to a fraction of its width in one colour; more than full draws full,
// nothing or less draws the track alone.
class BudgetBar : public QWidget {
    Q_OBJECT
public:
    explicit BudgetBar(QWidget* parent = nullptr);

    void setFraction(double fraction, const QColor& color);
    double fraction() const { return fraction_; }
    QColor color() const { return color_; }

    QSize sizeHint() const override { return QSize(120, 8); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_ = 0;
    QColor color_;
};

} // namespace vesmor
