/*
 * Derives a font for a text style by scaling the base font's size and replacing its weight.
 * setTextStyle uses the widget's current font as the base, so styling a widget twice scales it
 * twice: title2 turns 10 points into 13.5, and a second call makes that about 18.2.
 */
#include "widgets/Typography.h"

#include <QWidget>

namespace vesmor {

namespace {

struct Metrics {
    double scale;
    QFont::Weight weight;
};

Metrics metrics(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle:
        return {2.0, QFont::Bold};
    case TextStyle::title2:
        return {1.35, QFont::DemiBold};
    case TextStyle::title3:
        return {1.2, QFont::Normal};
    case TextStyle::headline:
        return {1.0, QFont::DemiBold};
    case TextStyle::body:
        return {1.0, QFont::Normal};
    case TextStyle::callout:
        return {0.92, QFont::Normal};
    case TextStyle::caption:
        return {0.85, QFont::Normal};
    case TextStyle::caption2:
        return {0.8, QFont::Normal};
    }
    return {1.0, QFont::Normal};
}

} // namespace

QFont styledFont(const QFont& base, TextStyle style)
{
    const Metrics m = metrics(style);
    QFont font = base;
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead,
    // rounded to a whole number.
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * m.scale);
    else
        font.setPixelSize(qRound(base.pixelSize() * m.scale));
    font.setWeight(m.weight);
    return font;
}

void setTextStyle(QWidget* widget, TextStyle style)
{
    widget->setFont(styledFont(widget->font(), style));
}

} // namespace vesmor
