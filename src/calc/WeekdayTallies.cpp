/*
 * Files each count under the weekday of its day, moving weekdays 1 to 7 onto slots 0 to 6.
 */
#include "calc/WeekdayTallies.h"

#include "calc/Weekdays.h"

void WeekdayTallies::add(qint64 dayNumber, float count)
{
    m_tallies[Weekdays::of(dayNumber) - 1].add(count);
}
