#pragma once

class QCalendarWidget;

namespace vesmor {

// Makes a month grid read in every theme, now and after each theme change: the grid draws its
// weekends in a fixed red, the days of the months around in its palette's disabled grey, and the
// month's menu mark in a colour of its own, none of which need read on the theme's grounds.
void followThemes(QCalendarWidget* calendar);

} // namespace vesmor
