#pragma once

class QCalendarWidget;

// Day numbers whole in a small month calendar. Qt's calendar keeps a margin of a few pixels in
// each day cell whatever the size of the calendar, and draws a number wider than the rest as
// "…": on a window scaled down to fit a small screen the cells shrink, the margins do not.
namespace CalendarFit {

// From now on the calendar's day names and numbers are drawn in its font as it is now, or in a
// smaller size while a cell is too narrow for the widest of them.
void keepDaysWhole(QCalendarWidget* calendar);

} // namespace CalendarFit
