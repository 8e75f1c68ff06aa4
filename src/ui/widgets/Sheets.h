#pragma once

#include "core/Models.h"

class QWidget;

namespace vesmor {

class ContentView;

// The sheets a main window presents for other parts of the program, one maker per sheet, so
// that each is chosen in one place. Each closes itself through dialogDismiss.
namespace Sheets {

QWidget* accountSettings(ContentView& window, const Account& account);
QWidget* renameAccount(ContentView& window, const Account& account);

} // namespace Sheets

} // namespace vesmor
