#pragma once

namespace vesmor {
class CalendarWeeksView;
}

// What assistive technology sees of the calendar's weeks: the day cells in view, each named by its
// full date and holding its rows, the entries and "more" rows as buttons that press like a click and
// the balance as text. Cells and rows are painted, not widgets, so their elements are made when
// asked for and let go when their day leaves view or their row goes.
namespace vesmor::CalendarWeeksAccessible {

// Makes every CalendarWeeksView answer with its cells; the first call installs, later ones do
// nothing. Called before a view is first asked for its element.
void install();

// After a scroll, or a change of the loaded weeks: the elements of days out of view go, and
// assistive technology hears of it when weeks came into or left view.
void scrolled(CalendarWeeksView& view);
// After new data or a new size, when the rows of any cell may differ.
void rowsChanged(CalendarWeeksView& view);

} // namespace vesmor::CalendarWeeksAccessible
