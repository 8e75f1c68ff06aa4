#pragma once

#include <QFont>

class QWidget;

namespace vesmor {

// The handful of text styles the window's pages share, derived from the widget's own font so
// that they follow the desktop's font size.
enum class TextStyle {
    largeTitle,
    title2,
    title3,
    headline, // body size, semibold
    body,
    callout,
    caption,
    caption2,
};

QFont styledFont(const QFont& base, TextStyle style);

// Gives `widget` the style, derived from the font it has now.
void setTextStyle(QWidget* widget, TextStyle style);

} // namespace vesmor
