#pragma once

#include "themes/Theme.h"

#include <QWidget>

namespace vesmor {

// A small sample register drawn with the theme it is given, not the one in use, so that unsaved
// edits show at once: three rows with one selected, the category pills when the theme has
// them, the legend of marks and the chart colours.
class ThemePreview : public QWidget {
    Q_OBJECT
public:
    explicit ThemePreview(QWidget* parent = nullptr);

    const Theme& theme() const { return theme_; }
    void setTheme(const Theme& theme);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int titleHeight() const;
    int rowHeight() const;
    int pillLineHeight() const;
    int legendHeight() const;
    int totalHeight() const;

    Theme theme_;
};

} // namespace vesmor
