#pragma once

#include <QColor>
#include <QIcon>

#include <optional>

class QPushButton;

namespace vesmor {

// Fills the button with the theme's accent and text that reads on it, for the one action a view
// offers first; follows every change of theme.
void setProminent(QPushButton* button);

// A filled button in `tint` rather than the accent, for a header that colours its actions by
// meaning; nothing gives the button back its ordinary look. The caller paints it again after a
// theme change.
void setTinted(QPushButton* button, const std::optional<QColor>& tint);

// A symbol for a filled button, in the plate's text colour: a light fill carries dark ink, where
// a white symbol would fade into it. Made again after the plate is painted for a new theme.
QIcon plateIcon(const QPushButton* button, const QString& glyph, int side);

} // namespace vesmor
