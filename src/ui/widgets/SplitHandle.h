#pragma once

#include <QWidget>

namespace vesmor {

// The line between the sidebar and the page column, with a wider invisible strip over it that
// resizes the sidebar: the sidebar's new width is where the pointer is, kept within 200 to
// 700 and written to the shared preference at once, so every window follows.
class SplitHandle : public QWidget {
    Q_OBJECT
public:
    static const QString widthKey; // "sidebarWidth"
    static constexpr double minimumWidth = 200;
    static constexpr double maximumWidth = 700;
    static constexpr double defaultWidth = 340;
    static constexpr int stripWidth = 9;

    // The stored width, kept within the limits.
    static double storedWidth();
    static double clamped(double width);

    // `area` is the row of columns; the strip lies on top of it, centred over the line.
    explicit SplitHandle(QWidget* area);

    QWidget* strip() const { return strip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeStrip();

    QWidget* area_;
    QWidget* strip_;
};

} // namespace vesmor
