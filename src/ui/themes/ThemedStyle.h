#pragma once

#include <QProxyStyle>

namespace vesmor {

// The desktop's style with two changes for dark themes. The outlines of check boxes, radio
// buttons and text fields are drawn light enough to see: the usual style darkens the window
// colour for them, which on a dark window leaves an empty box that cannot be told apart. And a
// checked push button (a segment of a picker) takes a share of the accent.
//
// In every theme a prominent push button (one with `prominentProperty` set) is a flat plate of
// its palette's button colour: the usual style lightens and blends a default button's colour,
// which would leave its text unreadable; its focus shows as a ring in the text colour.
class ThemedStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    static constexpr const char* prominentProperty = "vesmorProminent";

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};

} // namespace vesmor
