#pragma once

#include <QString>
#include <QtGlobal>

// Weekdays numbered 1 = Sunday to 7 = Saturday, with their one-character names.
namespace Weekdays {

// The weekday of a day number (DayNumbers::of).
int of(qint64 dayNumber);
// "日", "月", "火", "水", "木", "金", "土" for 1 to 7; empty for any other number.
QString label(int weekday);

} // namespace Weekdays
