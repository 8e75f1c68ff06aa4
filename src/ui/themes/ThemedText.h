#pragma once

#include <QWidget>

#include <functional>

namespace vesmor {

// The colour a piece of text takes from the effective theme.
enum class TextRole {
    primary, // the palette's own text colour
    secondary,
    positive,
    negative,
    info,
    warning,
    accent,
};

// Colours the text of `widget` (its WindowText and Text) by role now and after every theme
// change, without rebuilding it. Replaces other colours set directly on that widget.
void setTextRole(QWidget* widget, TextRole role);
TextRole textRole(const QWidget* widget);

// The colour a widget paints under its texts (a tinted bar, a card's wash), from the theme and
// the widget's palette at the time of asking; no colour (an invalid one) while the widget paints
// no ground of its own, as a banner does only in themes that colour it.
struct Theme;
using TextGround = std::function<QColor(const Theme& theme, const QPalette& palette)>;
// Declares the ground `widget` paints: the texts with a role inside it (itself included) are
// made readable on that ground as well as on the window and the lists. Restyles them now.
void setTextGround(QWidget* widget, TextGround ground);

// Colours every widget that has a role again (only those inside `root` when one is given);
// the theme applier calls it after each change, a skin after changing a subtree's palette.
void restyleTextRoles(QWidget* root = nullptr);

} // namespace vesmor
