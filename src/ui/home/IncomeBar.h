#pragma once

#include "home/IncomeSlices.h"

#include <QWidget>

namespace vesmor {

// One bar with round ends, divided in proportion to the income shares, each in its chart
// palette colour.
class IncomeBar : public QWidget {
    Q_OBJECT
public:
    explicit IncomeBar(const QList<IncomeSlice>& slices, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(200, 14); }
    // Where each share lies along a bar of `width`, in share order.
    static QList<QRectF> segments(const QList<IncomeSlice>& slices, double width, double height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<IncomeSlice> slices_;
};

// A small filled circle in a chart palette colour, as the legend shows it.
class LegendDot : public QWidget {
    Q_OBJECT
public:
    explicit LegendDot(int paletteIndex, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(9, 9); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
};

} // namespace vesmor
