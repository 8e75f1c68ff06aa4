#include "themes/ThemedStyle.h"

#include "themes/ThemePaint.h"

#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <map>
#include <tuple>

namespace vesmor {

namespace {

bool outlined(QStyle::PrimitiveElement element)
{
    return element == QStyle::PE_IndicatorCheckBox || element == QStyle::PE_IndicatorRadioButton
        || element == QStyle::PE_FrameLineEdit;
}

QColor blend(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
        float(from.greenF() + (to.greenF() - from.greenF()) * share),
        float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

// Lighter outlines, or the accent on a checked button, in the palette of a dark window.
void brighten(QPalette& palette, bool checkedButton)
{
    if (checkedButton) {
        // A pressed-in button is barely darker than the others on a dark window; the accent
        // shows which choice of a group is on.
        // Its label stays readable on it: the blend is deepened where a light accent would
        // leave too little contrast. The style lightens a dark button's colour before painting
        // it, so the colour it paints is the one measured.
        const QColor text = palette.color(QPalette::ButtonText);
        QColor fill = blend(palette.color(QPalette::Button), palette.color(QPalette::Highlight), 0.45);
        const auto painted = [](const QColor& color) {
            return color.lighter(100 + std::max(1, (180 - qGray(color.rgb())) / 6));
        };
        for (int step = 0;
             step < 40 && ThemePaint::contrast(text, painted(fill)) < ThemePaint::bodyTextContrast + 0.3;
             ++step)
            fill = fill.darker(106);
        palette.setColor(QPalette::Button, fill);
    } else {
        // The outline is taken from the window colour; a window colour most of the way to the
        // text gives an outline that stands out from the dark background without glaring.
        palette.setColor(QPalette::Window,
            blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.6));
    }
}

// Draws with a brightened copy of the option, copied as its own kind so that the style still
// finds what it needs in it (and so that it is destroyed as that kind).
template<typename Option>
void drawBrightened(const ThemedStyle& style, QStyle::PrimitiveElement element, const Option& option,
    QPainter* painter, const QWidget* widget, bool checkedButton)
{
    Option copy(option);
    brighten(copy.palette, checkedButton);
    style.QProxyStyle::drawPrimitive(element, &copy, painter, widget);
}

// The least contrast `text` keeps with what the usual style paints down the middle of a
// button's face, where its caption lies: the face is shaded from top to bottom.
double leastFaceContrast(
    const ThemedStyle& style, const QStyleOptionButton& option, const QColor& text, const QWidget* widget)
{
    QImage probe(option.rect.size().expandedTo(QSize(24, 16)), QImage::Format_ARGB32_Premultiplied);
    probe.fill(option.palette.color(QPalette::Window));
    QPainter painter(&probe);
    QStyleOptionButton copy(option);
    copy.rect = probe.rect();
    copy.state &= ~QStyle::State_HasFocus;
    style.QProxyStyle::drawPrimitive(QStyle::PE_PanelButtonCommand, &copy, &painter, widget);
    painter.end();
    // Inside the frame and its rounded edge.
    constexpr int edge = 3;
    double least = 21;
    for (int y = edge; y < probe.height() - edge; ++y)
        least = std::min(least, ThemePaint::contrast(text, probe.pixelColor(probe.width() / 2, y)));
    return least;
}

// The usual style tints a default button's face toward the accent; on a dark window a green or
// orange accent takes the light caption below what reads. The face's colour is deepened (or,
// under a dark caption, lightened) until the colour painted keeps the caption readable at the
// ratio of small text on a fill. Found once for each palette.
void keepDefaultCaptionReadable(const ThemedStyle& style, QStyleOptionButton& option, const QWidget* widget)
{
    const QColor text = option.palette.color(QPalette::ButtonText);
    const QColor button = option.palette.color(QPalette::Button);
    // A hovered or pressed face is shaded differently, so it is found on its own.
    const int shading = int(option.state & (QStyle::State_MouseOver | QStyle::State_Sunken));
    const auto key = std::tuple {text.rgba(), button.rgba(), option.palette.color(QPalette::Highlight).rgba(),
        option.palette.color(QPalette::Window).rgba(), option.rect.height(), shading};
    static std::map<decltype(key), QRgb> found;
    if (const auto known = found.find(key); known != found.end()) {
        option.palette.setColor(QPalette::Button, QColor::fromRgba(known->second));
        return;
    }
    const bool lightText = text.lightness() > 128;
    for (int step = 0;
         step < 30 && leastFaceContrast(style, option, text, widget) < ThemePaint::secondaryTextContrast;
         ++step) {
        const QColor face = option.palette.color(QPalette::Button);
        option.palette.setColor(QPalette::Button, lightText ? face.darker(106) : face.lighter(106));
    }
    found.emplace(key, option.palette.color(QPalette::Button).rgba());
}

bool defaultButton(const QStyleOption* option)
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    return button && button->features.testFlag(QStyleOptionButton::DefaultButton)
        && (button->state & QStyle::State_Enabled) && !(button->state & QStyle::State_On);
}

bool prominent(const QWidget* widget)
{
    return widget && widget->property(ThemedStyle::prominentProperty).toBool();
}

void drawPlate(const QStyleOption& option, QPainter* painter)
{
    const bool enabled = option.state & QStyle::State_Enabled;
    QColor fill = option.palette.color(QPalette::Button);
    if (enabled && (option.state & QStyle::State_Sunken))
        fill = fill.darker(112);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    const QRectF plate = QRectF(option.rect).adjusted(1, 1, -1, -1);
    painter->drawRoundedRect(plate, 5, 5);
    if (enabled && (option.state & QStyle::State_HasFocus)
        && (option.state & QStyle::State_KeyboardFocusChange)) {
        painter->setPen(QPen(option.palette.color(QPalette::ButtonText), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(plate.adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
    }
    painter->restore();
}

// The usual style's focus frame is a one-pixel line in the highlight colour, easily missed
// beside a button's own outline; this ring is two pixels wide in a colour that stands out from
// the window in every theme. Only after a keyboard move, as elsewhere.
void drawFocusFrame(const QStyleOption& option, QPainter* painter)
{
    if (!(option.state & QStyle::State_KeyboardFocusChange))
        return;
    ThemePaint::drawFocusRing(*painter, QRectF(option.rect), option.palette, 4);
}

} // namespace

void ThemedStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == PE_PanelButtonCommand && option && prominent(widget)) {
        drawPlate(*option, painter);
        return;
    }
    // The plate shows the focus itself.
    if (element == PE_FrameFocusRect && prominent(widget))
        return;
    if (element == PE_FrameFocusRect && option) {
        drawFocusFrame(*option, painter);
        return;
    }
    if (element == PE_FrameLineEdit && option && (option->state & State_HasFocus)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        drawFocusFrame(*option, painter);
        return;
    }
    QStyleOptionButton readableDefault;
    if (element == PE_PanelButtonCommand && defaultButton(option)) {
        readableDefault = *qstyleoption_cast<const QStyleOptionButton*>(option);
        keepDefaultCaptionReadable(*this, readableDefault, widget);
        option = &readableDefault;
    }
    const bool dark = option && option->palette.color(QPalette::Window).lightness() < 128;
    const bool checkedButton = element == PE_PanelButtonCommand && option && (option->state & State_On);
    if (!dark || !(outlined(element) || checkedButton))
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    else if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
        drawBrightened(*this, element, *button, painter, widget, checkedButton);
    else if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
        drawBrightened(*this, element, *frame, painter, widget, checkedButton);
    else
        drawBrightened(*this, element, *option, painter, widget, checkedButton);
    // The usual style marks a focused push button with a faint frame of its own and never asks
    // for the focus rect, so the ring goes on its panel.
    if (element == PE_PanelButtonCommand && option && (option->state & State_HasFocus))
        drawFocusFrame(*option, painter);
}

} // namespace vesmor
