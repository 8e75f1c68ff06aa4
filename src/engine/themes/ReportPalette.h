#pragma once

#include "themes/Theme.h"

#include <QList>

namespace vesmor::ReportPalette {

// The standard twelve chart colours, used by every theme that brings no palette of its own.
const QList<ThemeColor>& defaultColors();

// The colour of chart series or category number `index` (0 or more) in the effective
// theme's palette, cycling through it.
ThemeColor color(int index);

} // namespace vesmor::ReportPalette
