#pragma once

class QAbstractButton;
class QKeyEvent;

namespace vesmor {

// Presses a sheet's default `button`, as a dialog's would be, on a Return or Enter that reached
// the sheet from a control that does not use it itself (a radio button, a check box, a chooser).
// Text fields are left out: their own Return is what the sheets connect. True when pressed.
bool pressDefaultOnReturn(QKeyEvent* event, QAbstractButton* button);

} // namespace vesmor
