#pragma once

namespace vesmor {

// Brings the field holding the keyboard focus into view in every horizontally scrolling area
// around it, with 24 pixels to spare on the side it was hidden on, and selects its text when
// asked. Wide registers scroll sideways; a field reached with Tab must not stay out of sight.
void revealFocusedField(bool selectText);

} // namespace vesmor
