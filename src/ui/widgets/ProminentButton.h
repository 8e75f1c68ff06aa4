#pragma once

class QPushButton;

namespace vesmor {

// Fills the button with the theme's accent and text that reads on it, for the one action a view
// offers first; follows every change of theme.
void setProminent(QPushButton* button);

} // namespace vesmor
