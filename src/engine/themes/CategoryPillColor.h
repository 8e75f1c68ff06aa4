#pragma once

#include "themes/Theme.h"

#include <QString>

namespace vesmor::CategoryPillColor {

// The text whose colour a pill takes: the top-level category of a ":"-separated path (empty
// pieces dropped), or the whole key when no piece is left.
QString familyName(const QString& key);

// A stable number for a name: h = (h * 31 + u) mod 2^31 over its Unicode scalar values.
quint32 fold(const QString& text);

// The palette position of a pill key among `count` colours (count > 0).
int index(const QString& key, int count);

// The pill colour of a key in a theme's palette: every category under one top-level category
// shares its colour, and one name keeps its colour within a theme.
ThemeColor of(const QString& key, const Theme& theme);

} // namespace vesmor::CategoryPillColor
