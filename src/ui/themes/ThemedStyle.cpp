#include "themes/ThemedStyle.h"

#include <QStyleOption>

#include <memory>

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

// A copy of the option that keeps its kind, so the style still finds what it needs in it.
std::unique_ptr<QStyleOption> copied(const QStyleOption* option)
{
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
        return std::make_unique<QStyleOptionButton>(*button);
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
        return std::make_unique<QStyleOptionFrame>(*frame);
    return std::make_unique<QStyleOption>(*option);
}

} // namespace

void ThemedStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const bool dark = option && option->palette.color(QPalette::Window).lightness() < 128;
    const bool checkedButton = element == PE_PanelButtonCommand && option && (option->state & State_On);
    if (!dark || !(outlined(element) || checkedButton)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    std::unique_ptr<QStyleOption> copy = copied(option);
    QPalette& palette = copy->palette;
    if (checkedButton) {
        // A pressed-in button is barely darker than the others on a dark window; the accent
        // shows which choice of a group is on.
        palette.setColor(QPalette::Button,
            blend(palette.color(QPalette::Button), palette.color(QPalette::Highlight), 0.45));
    } else {
        // The outline is taken from the window colour; a window colour most of the way to the
        // text gives an outline that stands out from the dark background without glaring.
        palette.setColor(QPalette::Window,
            blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.6));
    }
    QProxyStyle::drawPrimitive(element, copy.get(), painter, widget);
}

} // namespace vesmor
