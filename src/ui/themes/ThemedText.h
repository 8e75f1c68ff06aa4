#pragma once

#include <QWidget>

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

// Colours every widget that has a role again (only those inside `root` when one is given);
// the theme applier calls it after each change, a skin after changing a subtree's palette.
void restyleTextRoles(QWidget* root = nullptr);

} // namespace vesmor
